// The game's classes by type name, in the order start-up registers them
// (after the engine's own). A row whose screen lives above the game (the
// menus) has no creator of its own: the menus fill it through
// VivarSetClassCreator, and a row left empty is skipped.
#pragma once

class zov_cCreator;

enum { VivarClassCount = 36 };

struct VivarClassRow {
  const char* typeName;
  zov_cCreator* creator;  // null: given from above, or none
};
extern const VivarClassRow kVivarClasses[VivarClassCount];

// Links each built class's creator into the engine's creator list, in table
// order; the count linked.
int VivarRegisterClasses();
// Fills the row of typeName with a creator made above the game (the menus'
// screens), before VivarRegisterClasses runs. False for a name not in the
// table; a row's own creator gives way to it.
bool VivarSetClassCreator(const char* typeName, zov_cCreator* creator);
