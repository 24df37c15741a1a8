/*
 * Keeps the tally of one round: Start lists the players, each Advance adds a frame's time to those
 * still in, and Over and Winners read the result from the entries. An entry marked out stays so
 * until the next Start, so each drop-out is returned and credited once.
 */
#include "gameplay/RoundRecord.h"

#include <algorithm>

#include "gameplay/Deflector.h"
#include "gameplay/PlayerController.h"
#include "objects/GameObject.h"

void RoundRecord::Start(const std::vector<std::shared_ptr<GameObject>>& players) {
    entries.clear();
    takedowns.clear();
    elapsed = 0.f;
    for (const auto& player : players) {
        const auto controller = player->GetComponent<PlayerController>();
        // Without a controller the id falls back to the list position, since the size is read
        // before the entry is added.
        entries.push_back({player, controller ? controller->playerId : static_cast<int>(entries.size())});
    }
}

std::vector<std::shared_ptr<GameObject>> RoundRecord::Advance(float deltaTime) {
    elapsed += deltaTime;
    std::vector<std::shared_ptr<GameObject>> droppedOut;
    for (Entry& entry : entries) {
        if (const auto deflector = entry.player->GetComponent<Deflector>()) {
            // Read before the skip below, so that players already out are kept up to date too.
            entry.deflectReady = deflector->Readiness();
        }
        if (entry.out) {
            continue;
        }
        if (entry.player->active) {
            entry.seconds += deltaTime;
        } else {
            entry.out = true;
            droppedOut.push_back(entry.player);
            Credit(entry);
        }
    }
    return droppedOut;
}

void RoundRecord::Credit(const Entry& victim) {
    const auto deflector = victim.player->GetComponent<Deflector>();
    if (!deflector || deflector->takenOutBy == Deflector::kNobody) {
        return;
    }
    for (Entry& entry : entries) {
        if (entry.playerId == deflector->takenOutBy) {
            ++entry.takedowns;
            takedowns.push_back({entry.playerId, victim.playerId, elapsed});
        }
    }
}

bool RoundRecord::Over() const {
    return !entries.empty() && std::all_of(entries.begin(), entries.end(), [](const Entry& e) { return e.out; });
}

std::vector<RoundRecord::Entry> RoundRecord::Winners() const {
    std::vector<Entry> winners;
    for (const Entry& entry : entries) {
        // Times of 5, 8 and 8 leave both eights: the first clears the 5, the second joins it.
        // Comparing floats exactly works for ties, because players who drop out in the same frame
        // have summed the same frame times.
        if (!winners.empty() && entry.seconds < winners.front().seconds) {
            continue;
        }
        if (!winners.empty() && entry.seconds > winners.front().seconds) {
            winners.clear();
        }
        winners.push_back(entry);
    }
    return winners;
}
