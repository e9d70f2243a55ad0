// Our table from X keysyms to virtual keys.
#pragma once

struct x11_VirtualKey {
  int vk;         // 0 when the keysym has none
  bool extended;  // the key's extended flag (right-hand control and alt, keypad enter...)
};

x11_VirtualKey x11_KeysymToVirtualKey(unsigned long keysym);

// The character a dead keysym stands for, with bit 31 set, as the virtual
// key's character of a dead key is given; 0 when it is not a dead key.
unsigned x11_DeadKeyCharacter(unsigned long keysym);

// The character of a keysym: Latin-1 keysyms are their own character,
// Unicode keysyms carry theirs; 0 for the others.
unsigned x11_KeysymCharacter(unsigned long keysym);
