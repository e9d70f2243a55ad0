// The message codes tasks send each other (the three words a, b and c of a
// message are pointer-wide). Codes run from 0 to 102; the base dispatcher
// answers 0 for codes outside that range.
#pragma once

enum zov_Message {
  ZOV_MSG_SWITCH_MODE = 0,       // a = type-name text, b = core_cParam list
  ZOV_MSG_SET_RETURN_MODE = 1,   // a = type-name text, b = core_cParam list
  ZOV_MSG_RETURN_MODE = 2,       // switch to the remembered return mode
  ZOV_MSG_CHILD_STOPPED = 3,     // a = the child
  ZOV_MSG_POINTER_PRESSED = 4,   // a = x, b = y
  ZOV_MSG_POINTER_RELEASED = 5,  // a = x, b = y
  ZOV_MSG_POINTER_HELD = 6,      // a = x, b = y
  ZOV_MSG_KEYS_PRESSED = 7,      // a = key bits
  ZOV_MSG_KEYS_RELEASED = 8,     // a = key bits
  ZOV_MSG_KEYS_HELD = 9,         // a = key bits
  ZOV_MSG_ZONE_ENTERED = 36,     // pointer entered an input zone while held, or a button was pressed
  ZOV_MSG_ZONE_LEFT = 37,        // pointer left a zone while held, or a button was released
  ZOV_MSG_BUTTON_HOVER = 38,     // a = the button
  ZOV_MSG_BUTTON_LEFT = 39,
  ZOV_MSG_BUTTON = 40,           // released inside a zone, or a button was clicked: a = it
  ZOV_MSG_DRAG = 41,
  ZOV_MSG_BEFORE_CLICK = 42,
  ZOV_MSG_TEXT_LAID_OUT = 43,
  ZOV_MSG_FONT_ADDED = 44,       // a = the font
  ZOV_MSG_ANIMATOR = 45,
  ZOV_MSG_HIT_RECT = 46,         // a = four floats
  ZOV_MSG_CLIMB = 50,            // climbs one level per handler that relays it
  ZOV_MSG_READY = 52,            // non-zero when the task may be left
  ZOV_MSG_TIME_FACTOR = 81,
  ZOV_MSG_ROOT_NOTICE = 82,      // to the root task: a = the sender, b = what
  ZOV_MSG_ACTION = 84,           // a = a core_cParam list with "Action"      // a = factor x 4096, unsigned 32-bit
  ZOV_MSG_TASK_CREATED = 99,     // broadcast: a = the task
  ZOV_MSG_TASK_DETACHED = 100,   // broadcast: a = the task
  ZOV_MSG_MOVE = 101,            // a = new parent, b = sibling to insert behind
  ZOV_MSG_LAST = 102,
};

// The key bits that reach listeners as messages 7 to 9.
enum { ZOV_INPUT_KEY_MASK = 0x7F0F, ZOV_INPUT_POINTER_BIT = 0x200 };
