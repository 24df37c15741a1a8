#pragma once

#include <map>
#include <optional>
#include <string>

// The shipped settings file with some entries changed: each key given a value
// has its line rewritten as "key = value" (or added at the end if the file has
// none); a key given nullopt loses its line.
std::string ShippedSettingsWith(const std::map<std::string, std::optional<std::string>>& changes);
