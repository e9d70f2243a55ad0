// Texture-coordinate generation per texture unit, set up before a draw and
// reset after it (and by texture binding). A unit's mode is 0 plain (its
// texture matrix), 1 environment (a matrix from the environment matrix the
// buffer draw composes), 2 none, 3 reflection (the texture-generation
// matrix). Units outside the per-unit tables are ignored.
#pragma once

enum { VADUROV_TEXGEN_PLAIN = 0, VADUROV_TEXGEN_ENVIRONMENT = 1, VADUROV_TEXGEN_NONE = 2, VADUROV_TEXGEN_REFLECTION = 3 };

void vadurov_SetupTexGen(int unit);
// Puts the unit's generation back after a draw. Texture binding calls it for
// every unit it clears (mode 0 then only selects the unit and the texture
// matrix).
void vadurov_ResetTexGen(int unit);
// The 3 x 4 environment matrix (16 floats) that mode 1 reads.
float* vadurov_EnvironmentMatrix();
