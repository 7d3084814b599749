#pragma once
// Registers the thirteen special skill classes in SkillRegistry under their class names, the
// names the catalogue's "skill" field uses. The registry calls it once, on its first use.
void RegisterSkillTable();
