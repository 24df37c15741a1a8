#pragma once

#include <optional>
#include <string>

// How well a CPU player plays, as the "playerN.cpu" setting names it.
enum class CpuSkill { Easy, Normal, Hard };

// The skill a setting's value names ("easy", "normal", "hard"); nothing for any other text.
std::optional<CpuSkill> CpuSkillNamed(const std::string& name);
// The setting's value for the skill.
std::string NameOf(CpuSkill skill);
