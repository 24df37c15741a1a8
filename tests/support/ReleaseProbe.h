#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "objects/Component.h"
#include "objects/GameObject.h"

// A component that writes "released <label>" on standard error when it is
// destroyed. A process that registers a probed object and then exits shows
// in its output whether the object-component cycle was broken at exit.
class ReleaseProbe : public Component {
public:
    ReleaseProbe(std::shared_ptr<GameObject> owner, std::string label)
        : Component(std::move(owner)), label(std::move(label)) {}
    ~ReleaseProbe() override { std::fprintf(stderr, "released %s\n", label.c_str()); }

    std::string label;
};

// A new object with a probe labelled `label` as its only component.
inline std::shared_ptr<GameObject> ProbedObject(const std::string& label, int tags) {
    auto object = std::make_shared<GameObject>(label, tags);
    object->AddComponent(std::make_shared<ReleaseProbe>(object, label));
    return object;
}
