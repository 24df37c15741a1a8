/*
 * Draws components in layer order without reading the idle ones. Add and Remove edit the list and
 * leave its numbering stale; the next Draw renumbers it, giving each owner a place and setting the
 * bits of active ones. After that, flags report owners switched on through OwnerSwitchedOn, while
 * ForEachActive follows the bits and clears those whose owner is off. Draw walks once over the
 * leading still components, then carries on from where that walk stopped.
 */
#include "rendering/RenderManager.h"

#include <algorithm>

#include "core/Debug.h"
#include "objects/GameObject.h"
#include "physics/RigidBodyComponent.h"

RenderManager* RenderManager::Instance() {
    static RenderManager instance;
    return &instance;
}

RenderManager::RenderManager() {
    ActiveFlag::TellDrawnSwitchedOnTo(&RenderManager::OwnerSwitchedOn);
    Debug::Log<RenderManager>("Constructed", LogLevel::Info);
}

RenderManager::~RenderManager() {
    // An owner that outlives the list must not tell it anything.
    ActiveFlag::TellDrawnSwitchedOnTo(nullptr);
    for (const auto& component : renderComponents) {
        component->owner->active.drawnAt = ActiveFlag::kUnlisted;
    }
    for (const auto& component : renderComponents) {
        component->owner->ReleaseComponents();
    }
    for (const auto& body : debugBodies) {
        body->owner->ReleaseComponents();
    }
}

void RenderManager::Add(std::shared_ptr<RenderComponent> component) {
    // Equal layers keep the order they were added in: adding layer 1 to layers 0, 1, 1, 2 puts it
    // at index 3.
    const auto position = std::upper_bound(
        renderComponents.begin(), renderComponents.end(), component->layer,
        [](int layer, const std::shared_ptr<RenderComponent>& other) { return layer < other->layer; });
    // Goes before the other insert, which moves the component away and invalidates the iterator
    // the index comes from.
    listed.insert(listed.begin() + (position - renderComponents.begin()),
                  {component.get(), &component->owner->active});
    renderComponents.insert(position, std::move(component));
    numbered = false;
}

void RenderManager::AddOutlined(std::shared_ptr<RigidBodyComponent> body) {
    debugBodies.push_back(std::move(body));
}

void RenderManager::Remove(const ObjectSet& owners) {
    const auto owned = [&](const auto& component) { return owners.count(component->owner.get()) != 0; };
    // Must come before the erase, as Renumber resets only the flags of owners still listed.
    for (const auto& component : renderComponents) {
        if (owned(component)) {
            component->owner->active.drawnAt = ActiveFlag::kUnlisted;
        }
    }
    renderComponents.erase(std::remove_if(renderComponents.begin(), renderComponents.end(), owned),
                           renderComponents.end());
    debugBodies.erase(std::remove_if(debugBodies.begin(), debugBodies.end(), owned), debugBodies.end());
    listed.clear();
    for (const auto& component : renderComponents) {
        listed.push_back({component.get(), &component->owner->active});
    }
    numbered = false;
}

void RenderManager::OwnerSwitchedOn(int place) {
    RenderManager* manager = Instance();
    // Places not yet numbered are all looked at in the next numbering.
    if (!manager->numbered) {
        return;
    }
    manager->Awaken(static_cast<std::size_t>(place));
    // The flag holds only its owner's first place, so the owner's other components are woken from
    // the repeats.
    for (const auto& [first, later] : manager->repeats) {
        if (first == place) {
            manager->Awaken(static_cast<std::size_t>(later));
        }
    }
}

void RenderManager::Awaken(std::size_t place) {
    // Place 70 is bit 6 of word 1.
    awake[place / kWordBits] |= Word{1} << (place % kWordBits);
}

void RenderManager::Renumber() {
    // All flags are reset first, so that in the loop below a flag with a number means its owner
    // was already met in this pass.
    for (const auto& component : renderComponents) {
        component->owner->active.drawnAt = ActiveFlag::kUnlisted;
    }
    repeats.clear();
    awake.assign(renderComponents.size() / kWordBits + 1, Word{0});
    for (std::size_t place = 0; place < renderComponents.size(); ++place) {
        ActiveFlag& flag = renderComponents[place]->owner->active;
        if (flag.drawnAt == ActiveFlag::kUnlisted) {
            flag.drawnAt = static_cast<int>(place);
        } else {
            repeats.emplace_back(flag.drawnAt, static_cast<int>(place));
        }
        if (flag) {
            Awaken(place);
        }
    }
    numbered = true;
}

template <typename Visit>
std::size_t RenderManager::ForEachActive(std::size_t first, Visit&& visit) {
    for (std::size_t word = first / kWordBits; word < awake.size(); ++word) {
        // The places of this word not yet passed; a bit set behind the walk waits for the next.
        const std::size_t firstBit = word == first / kWordBits ? first % kWordBits : 0;
        Word ahead = ~Word{0} << firstBit;
        // The word is read again on every turn, so a bit set by a visit further ahead is still
        // found in this walk.
        while (const Word bits = awake[word] & ahead) {
            const int bit = __builtin_ctzll(bits);
            // Shifting a 64-bit word by 64 is undefined, so after bit 63 the mask is simply
            // emptied.
            ahead = bit + 1 < kWordBits ? ~Word{0} << (bit + 1) : Word{0};
            const std::size_t place = word * kWordBits + static_cast<std::size_t>(bit);
            if (!*listed[place].active) {
                awake[word] &= ~(Word{1} << bit);
            } else if (!visit(listed[place].component)) {
                // The bit stays set, so a walk started from the returned place visits this
                // component again.
                return place;
            }
        }
    }
    return listed.size();
}

// Stops at the first active component with mark 0; still ones above it go through the batch, since
// drawing them early would put them underneath.
std::size_t RenderManager::LeadingStill(std::vector<RenderComponent*>& still) {
    still.clear();
    return ForEachActive(0, [&still](RenderComponent* component) {
        if (component->StillMark() == 0) {
            return false;
        }
        still.push_back(component);
        return true;
    });
}

void RenderManager::Draw(sf::RenderTarget& target) {
    if (!numbered) {
        Renumber();
    }
    const std::size_t firstMoving = LeadingStill(leadingStill);
    stillPicture.Draw(leadingStill, target);
    batch.Begin(target);
    ForEachActive(firstMoving, [this](RenderComponent* component) {
        component->AddTo(batch);
        return true;
    });
    // Sends what is still gathered before the outlines, which must lie on top.
    batch.Flush();
    if (drawDebug) {
        outlines.Draw(debugBodies, target);
    }
}
