#pragma once
// Registers the thirteen special skill classes in the current world's SkillRegistry under their
// class names, the names the catalogue's "skill" field uses. Call it before the catalogue is read.
void RegisterSkillTable();
