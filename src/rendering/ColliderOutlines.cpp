/*
 * Draws bodies' colliders in two ways: shape by shape for one body, or gathered into one batch for
 * a whole list. The batched way works out an outline once for each distinct key and reuses it for
 * later shapes and calls. Colliders that are neither box nor circle are skipped.
 */
#include "rendering/ColliderOutlines.h"

#include "objects/GameObject.h"
#include "physics/BoxCollisionComponent.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"

namespace {
// Part of the key, so that a circle of radius 10 and a 10 by 10 box with equal point counts and
// thickness do not share an outline.
const bool kCircle = true;
const bool kBox = false;
}  // namespace

// Draws whether or not the owner is active, unlike the batched way.
void ColliderOutlines::DrawEach(const RigidBodyComponent& body, sf::RenderTarget& target) {
    for (const auto& collider : body.colliders) {
        if (const auto* box = dynamic_cast<const BoxCollisionComponent*>(collider.get())) {
            target.draw(box->GetShape());
        } else if (const auto* circle = dynamic_cast<const CircleCollisionComponent*>(collider.get())) {
            target.draw(circle->GetShape());
        }
    }
}

// The colliders' fills are transparent and leave the picture as it is, so
// only their outlines are sent.
void ColliderOutlines::Draw(const std::vector<std::shared_ptr<RigidBodyComponent>>& bodies,
                            sf::RenderTarget& target) {
    batch.Begin(target);
    for (const auto& body : bodies) {
        if (!body->owner->active) {
            continue;
        }
        for (const auto& collider : body->colliders) {
            if (const auto* box = dynamic_cast<const BoxCollisionComponent*>(collider.get())) {
                const sf::RectangleShape& shape = box->shape;
                // Whatever changes the outline's geometry has to be in the key, or a shape would
                // be given another's outline.
                const ShapeKey key{kBox, shape.getSize().x, shape.getSize().y, shape.getPointCount(),
                                   shape.getOutlineThickness()};
                batch.AddOutline(shape, OutlineOf(shape, key));
            } else if (const auto* circle = dynamic_cast<const CircleCollisionComponent*>(collider.get())) {
                const sf::CircleShape& shape = circle->Outline();
                const ShapeKey key{kCircle, shape.getRadius(), shape.getRadius(), shape.getPointCount(),
                                   shape.getOutlineThickness()};
                batch.AddOutline(shape, OutlineOf(shape, key));
            }
        }
    }
    batch.Draw(target);
}

const ShapeBatch::Outline& ColliderOutlines::OutlineOf(const sf::Shape& shape, const ShapeKey& key) {
    const auto known = outlines.find(key);
    if (known != outlines.end()) {
        return known->second;
    }
    // Entries are not dropped here, so a shape that keeps changing size adds one for each new
    // size.
    return outlines[key] = ShapeBatch::OutlineOf(shape);
}
