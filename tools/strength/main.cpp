// Measures how well the CPU players play: rounds of the real game at full
// speed, no window, fixed seeds, on every arena in the maps folder. Prints,
// per arena, the median survival of a lone random walker and of each skill
// (with its ratio to the walker's), and how many one-against-one matches
// hard wins against normal. Textures are still made, so a display (Xvfb
// will do) must be there.
//
//   tandrel_strength [--rounds N] [--duels N] [--data DIR] [map.tmx ...]

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "StrengthTrial.h"

namespace {

const unsigned int kRoundsToWin = 3;
// Longer rounds count as this long; a match this long counts for nobody.
const float kSurvivalCap = 120.f;
const float kDuelCap = 1800.f;
const std::uint32_t kFirstSeed = 1;

struct Choices {
    int rounds = 100;
    int duels = 100;
    std::string data = TANDREL_SOURCE_DIR;
    std::vector<std::string> arenas;
};

bool Read(int argc, char** argv, Choices& choices) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        const bool valued = argument == "--rounds" || argument == "--duels" || argument == "--data";
        if (valued && i + 1 >= argc) {
            return false;
        }
        if (argument == "--rounds") {
            choices.rounds = std::atoi(argv[++i]);
        } else if (argument == "--duels") {
            choices.duels = std::atoi(argv[++i]);
        } else if (argument == "--data") {
            choices.data = argv[++i];
        } else if (argument.rfind("--", 0) == 0) {
            return false;
        } else {
            choices.arenas.push_back(argument);
        }
    }
    return choices.rounds > 0 && choices.duels >= 0;
}

std::vector<std::string> ShippedArenas(const std::string& data) {
    std::vector<std::string> arenas;
    for (const auto& entry : std::filesystem::directory_iterator(data + "/assets/Maps")) {
        if (entry.path().extension() == ".tmx") {
            arenas.push_back(entry.path().filename().string());
        }
    }
    std::sort(arenas.begin(), arenas.end());
    return arenas;
}

float Median(std::vector<float> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) * 0.5f;
}

}  // namespace

int main(int argc, char** argv) {
    Choices choices;
    if (!Read(argc, argv, choices)) {
        std::cerr << "usage: tandrel_strength [--rounds N] [--duels N] [--data DIR] [map.tmx ...]\n";
        return 2;
    }
    if (choices.arenas.empty()) {
        choices.arenas = ShippedArenas(choices.data);
    }
    const std::filesystem::path logs = std::filesystem::temp_directory_path() / ("tandrel-strength-" + std::to_string(::getpid()));
    std::filesystem::create_directories(logs);
    StrengthTrial trial;
    if (!trial.Start(choices.data, logs.string())) {
        std::cerr << "The game does not start; its log is in " << logs << "\n";
        return 1;
    }
    const StrengthTrial::Steering steerings[] = {{std::nullopt}, {CpuSkill::Easy}, {CpuSkill::Normal},
                                                 {CpuSkill::Hard}};
    std::printf("%d rounds per arena, median survival in seconds (times the walker's); %d matches to %u\n",
                choices.rounds, choices.duels, kRoundsToWin);
    std::printf("%-22s %8s %14s %14s %14s %16s\n", "arena", "walker", "easy", "normal", "hard", "hard beats normal");
    for (const std::string& arena : choices.arenas) {
        if (!trial.UseArena(arena)) {
            std::cerr << arena << " does not build; the log in " << logs << " says why\n";
            return 1;
        }
        float walker = 0.f;
        std::printf("%-22s", arena.c_str());
        for (const auto& steering : steerings) {
            std::vector<float> survivals;
            for (int round = 0; round < choices.rounds; ++round) {
                survivals.push_back(trial.Survival(steering, kFirstSeed + round, kSurvivalCap));
            }
            const float median = Median(survivals);
            // A median at the cap is only a lower bound.
            const char* const atLeast = median >= kSurvivalCap ? ">" : " ";
            if (!steering.skill) {
                walker = median;
                std::printf(" %s%7.1f", atLeast, median);
            } else {
                std::printf(" %s%6.1f (%4.1fx)", atLeast, median, walker > 0.f ? median / walker : 0.f);
            }
            std::fflush(stdout);
        }
        int hardWins = 0;
        for (int duel = 0; duel < choices.duels; ++duel) {
            // Hard plays from either start in turn.
            const bool hardFirst = duel % 2 == 0;
            const auto winner = trial.Duel(hardFirst ? CpuSkill::Hard : CpuSkill::Normal,
                                           hardFirst ? CpuSkill::Normal : CpuSkill::Hard, kRoundsToWin,
                                           kFirstSeed + duel, kDuelCap);
            hardWins += winner && *winner == (hardFirst ? 0 : 1);
        }
        std::printf(" %9d of %3d\n", hardWins, choices.duels);
    }
    std::filesystem::remove_all(logs);
    return 0;
}
