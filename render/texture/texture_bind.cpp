// Binding texture records to texture units. The per-unit tables hold
// unitCount entries; units beyond them are ignored, and GL work stops at the
// units the driver has.
#include "platform/gl/gl_table.h"
#include "platform/gl/gl_values.h"
#include "render/render_internal.h"
#include "render/texture/texture_internal.h"

namespace {
// Binds a record to a unit or, when the index names no record, unbinds that unit and those above
// it, keeping the per-unit tables in step with GL. Two limits apply: the tables take units below
// unitCount, while GL is touched only for units the driver reports, a three-bit count of at most
// 7. On path level 0 only unit 0 reaches GL. Binding unit 0 first clears the targets of the
// driver's units, so a set of textures must be bound from unit 0 upwards.
int DriverUnits() { return int((g_vadurov.caps.wordA >> VADUROV_CAPS_A_UNITS_SHIFT) & 7); }

// Acts on whichever unit is selected, so callers on path level 1 and up select one first.
void DisableTargets() {
  vrGL.glDisable(VR_GL_TEXTURE_CUBE_MAP);
  vrGL.glDisable(VR_GL_TEXTURE_2D);
  vrGL.glDisable(VR_GL_TEXTURE_3D);
}
}  // namespace

int vadurov_CurrentTextureUnit() { return g_vadurov.currentUnit; }

void vadurov_BindTexture(int unit, int n, int mode) {
  vadurovModule& r = g_vadurov;
  vadurovTables& t = r.tables;
  if (unit < 0 || uint32_t(unit) >= r.unitCount || !t.boundIndex) return;
  if (r.primitiveOpen) {
    vadurov_EndOpenPrimitive();
    vadurov_ResetTexGen(0);
  }
  const int level = vadurov_GetPathLevel();
  const vadurov_TextureRecord* rec = vadurov_TextureRecordRW(n);
  if (rec) {
    r.currentUnit = unit;
    ++r.caps.bindsThisFrame;
    if (uint32_t(unit) + 1 > r.caps.highestUnitPlus1) r.caps.highestUnitPlus1 = uint32_t(unit) + 1;
    if (level >= 1) {
      if (unit == 0) {
        vrGL.glDisable(VR_GL_FRAGMENT_PROGRAM_ARB);
        for (int u = 0; u < DriverUnits(); ++u) {
          vadurov_ActiveTexture(u);
          DisableTargets();
          // Reads the unit's old mode from the tables, so the new mode is stored only at the end.
          vadurov_ResetTexGen(u);
        }
      }
      if (unit < DriverUnits()) {
        // Needed again after the loop above, which leaves the driver's last unit selected.
        vadurov_ActiveTexture(unit);
        if (mode == 3) {
          vrGL.glEnable(VR_GL_TEXTURE_CUBE_MAP);
          vrGL.glEnable(VR_GL_TEXTURE_2D);
          vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
        } else {
          // GL prefers an enabled cube map over 3D and 3D over 2D, so a target left on could hide
          // the one bound here.
          vrGL.glDisable(VR_GL_TEXTURE_CUBE_MAP);
          if (rec->desc.format >= VADUROV_STORED_3D_FIRST) {
            vrGL.glDisable(VR_GL_TEXTURE_2D);
            vrGL.glEnable(VR_GL_TEXTURE_3D);
            vrGL.glBindTexture(VR_GL_TEXTURE_3D, rec->glName);
          } else {
            vrGL.glDisable(VR_GL_TEXTURE_3D);
            vrGL.glEnable(VR_GL_TEXTURE_2D);
            vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
          }
        }
      }
    } else if (unit == 0) {
      vrGL.glEnable(VR_GL_TEXTURE_2D);
      vrGL.glBindTexture(VR_GL_TEXTURE_2D, rec->glName);
    }
    t.boundRecord[unit] = n;
    t.boundIndex[unit] = n;
    t.texGenMode[unit] = mode;
    return;
  }
  // Unbinding: this unit and every higher unit of the tables.
  if (n != t.boundIndex[unit]) {
    if (unit == 0) vrGL.glDisable(VR_GL_FRAGMENT_PROGRAM_ARB);
    for (uint32_t u = uint32_t(unit); u < r.unitCount; ++u) {
      if (level >= 1 && int(u) < DriverUnits()) vadurov_ActiveTexture(int(u));
      vadurov_ResetTexGen(int(u));
      // With four table units and two from the driver, unbinding unit 0 on path level 1 switches
      // targets off on units 0 and 1 but clears four table entries.
      if (level >= 1 ? int(u) < DriverUnits() : u == 0) DisableTargets();
      t.boundRecord[u] = -1;
      // Keeps the index as passed, because the test above compares the next call with it.
      t.boundIndex[u] = n;
      t.texGenMode[u] = 0;
    }
  }
  r.currentUnit = unit;
}
