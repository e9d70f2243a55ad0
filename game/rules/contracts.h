// Contract codes, as the record's contract field keeps them: 0 none bid yet,
// then the four bids from the lowest. Garde sans keeps the chien apart but
// counts it for the taker; Garde contre counts it for the defence.
#pragma once

enum VivarContract { VivarContractNone, VivarPetite, VivarGarde, VivarGardeSans, VivarGardeContre };
