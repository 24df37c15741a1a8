// Where a bullet's parts lie, and what it costs the frame's object walk.
// BulletLayoutSideBySide/N: N bullets built standalone (registered nowhere),
// once as the factory builds them now (each bullet's object, components and
// sprite one after another in the factory's arena, the collider's outline
// left unbuilt) and once as it used to (each part from the heap, each outline
// built with its collider), walked in turn in the same iterations calling
// every component's Update, as the frame's walk does: the CPU time each bullet
// costs either way and `times_faster`. Between walks every bullet is moved,
// as the physics step moves them. At 20,000 neither set fits in the caches
// once the other was walked, so each walk starts cold, as in a frame.

#include <benchmark/benchmark.h>

#include <SFML/Graphics/Sprite.hpp>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "SideBySide.h"
#include "gameplay/ProjectileController.h"
#include "objects/ArenaAllocator.h"
#include "objects/GameObject.h"
#include "objects/ObjectTag.h"
#include "physics/CircleCollisionComponent.h"
#include "physics/RigidBodyComponent.h"
#include "rendering/SpriteComponent.h"

namespace {

const sf::Vector2f kBounds(1920.f, 1080.f);
const float kRadius = 8.f;
const float kFrame = 1.f / 60.f;
const int kBulletLayer = 10;

// Builds bullets part by part in the factory's order, from an arena or, with
// none, from the heap with each outline built at once as it used to be.
class BulletSet {
public:
    explicit BulletSet(std::shared_ptr<ObjectArena> arena) : arena(std::move(arena)) {}
    BulletSet(const BulletSet&) = delete;
    BulletSet& operator=(const BulletSet&) = delete;
    ~BulletSet() {
        for (const auto& bullet : bullets) {
            bullet->ReleaseComponents();
        }
    }

    void Build(int count) {
        for (int i = 0; i < count; ++i) {
            auto sprite = Make<sf::Sprite>();
            auto object = Make<GameObject>("Bullet", ObjectTag::Level | ObjectTag::Bullet, Spread(i));
            auto spriteComponent = Make<SpriteComponent>(kBulletLayer, object);
            spriteComponent->SetSprite(std::move(sprite));
            auto controller = Make<ProjectileController>(object, kBounds);
            auto body = Make<RigidBodyComponent>(object, 0.f, 1.f);
            auto collider = Make<CircleCollisionComponent>(false, object, body, kRadius);
            if (!arena) {
                collider->Outline();
            }
            object->AddComponent(spriteComponent);
            object->AddComponent(controller);
            object->AddComponent(body);
            object->AddComponent(collider);
            body->AddCollider(collider);
            object->active = true;
            bullets.push_back(std::move(object));
        }
    }

    // Kept within the bounds, so every bullet stays active.
    void Move(int step) {
        const sf::Vector2f shift(step % 2 == 0 ? 1.f : -1.f, 0.f);
        for (const auto& bullet : bullets) {
            bullet->move(shift);
        }
    }

    double TimedWalk() const {
        const double start = ThreadSeconds();
        for (const auto& bullet : bullets) {
            if (bullet->active) {
                for (const auto& component : bullet->components) {
                    component->Update(kFrame);
                }
            }
        }
        return ThreadSeconds() - start;
    }

private:
    template <typename T, typename... Args>
    std::shared_ptr<T> Make(Args&&... args) {
        if (arena) {
            return MakeInArena<T>(arena, std::forward<Args>(args)...);
        }
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    static sf::Vector2f Spread(int i) {
        return {static_cast<float>(16 + (i * 37) % 1880), static_cast<float>(16 + (i * 53) % 1040)};
    }

    std::shared_ptr<ObjectArena> arena;
    std::vector<std::shared_ptr<GameObject>> bullets;
};

void BM_BulletLayoutSideBySide(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    BulletSet packed(std::make_shared<ObjectArena>());
    BulletSet scattered(nullptr);
    // Built in turn, a thousand at a time, so neither set has the heap to itself.
    const int kBatch = 1000;
    for (int built = 0; built < count; built += kBatch) {
        packed.Build(std::min(kBatch, count - built));
        scattered.Build(std::min(kBatch, count - built));
    }
    double packedSeconds = 0.0;
    double scatteredSeconds = 0.0;
    int step = 0;
    for (auto _ : state) {
        packed.Move(step);
        scattered.Move(step);
        if (step % 2 == 0) {
            packedSeconds += packed.TimedWalk();
            scatteredSeconds += scattered.TimedWalk();
        } else {
            scatteredSeconds += scattered.TimedWalk();
            packedSeconds += packed.TimedWalk();
        }
        ++step;
    }
    const double perBullet = 1e9 / static_cast<double>(state.iterations()) / count;
    state.counters["packed_ns_each"] = packedSeconds * perBullet;
    state.counters["scattered_ns_each"] = scatteredSeconds * perBullet;
    state.counters["times_faster"] = packedSeconds > 0.0 ? scatteredSeconds / packedSeconds : 0.0;
}
BENCHMARK(BM_BulletLayoutSideBySide)->Arg(2000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
