/*
 * Converts between a CPU skill and its setting text through one table, so both directions agree;
 * the match is exact, so "Easy" gives no skill.
 */
#include "core/CpuSkill.h"

#include <utility>

namespace {

const std::pair<CpuSkill, const char*> kNames[] = {
    {CpuSkill::Easy, "easy"}, {CpuSkill::Normal, "normal"}, {CpuSkill::Hard, "hard"}};

}  // namespace

std::optional<CpuSkill> CpuSkillNamed(const std::string& name) {
    for (const auto& [skill, text] : kNames) {
        if (name == text) {
            return skill;
        }
    }
    return std::nullopt;
}

std::string NameOf(CpuSkill skill) {
    for (const auto& [named, text] : kNames) {
        if (named == skill) {
            return text;
        }
    }
    return {};
}
