// Display names of key codes 0..326, shared by the key character table and
// the input devices' bindable-key records.
#pragma once

// "UNDEFINED" for 0, "SPACE" for 32, the character itself for the other
// printable codes, "ESC", "F1".."F25", ... "KP_ENTER" for 257..318, "" for
// the rest (and for codes out of range).
const char* vrKeyCodeName(int code);
