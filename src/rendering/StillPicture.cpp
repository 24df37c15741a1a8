/*
 * Draw builds a key from the components and the target and compares it with the key of the picture
 * held. When they differ, or no picture is valid, the components are drawn anew into the
 * off-screen texture; Copy then puts that texture on the target. When no texture can be had they
 * are drawn straight onto the target, so the frame is complete either way.
 */
#include "rendering/StillPicture.h"

#include <SFML/Graphics/Sprite.hpp>
#include <SFML/Graphics/View.hpp>

const sf::Color StillPicture::kClearColour(0, 0, 0, 255);

// Floats are compared exactly, so the slightest move of the view makes another picture. The 16
// elements are sf::Transform's 4 by 4 matrix.
bool StillPicture::Key::operator==(const Key& other) const {
    const float* matrix = view.getMatrix();
    const float* otherMatrix = other.view.getMatrix();
    for (int i = 0; i < 16; ++i) {
        if (matrix[i] != otherMatrix[i]) {
            return false;
        }
    }
    return marks == other.marks && size == other.size && viewport == other.viewport;
}

StillPicture::Key StillPicture::KeyFor(const std::vector<RenderComponent*>& still, const sf::RenderTarget& target) {
    Key key;
    for (RenderComponent* component : still) {
        key.marks.push_back(component->StillMark());
    }
    key.size = target.getSize();
    key.view = target.getView().getTransform();
    // The view's transform does not include its viewport, so a change of viewport alone would go
    // unnoticed without this.
    key.viewport = target.getView().getViewport();
    return key;
}

void StillPicture::Draw(const std::vector<RenderComponent*>& still, sf::RenderTarget& target) {
    if (still.empty()) {
        target.clear(kClearColour);
        return;
    }
    const Key key = KeyFor(still, target);
    if (!(valid && key == shown)) {
        // A failure leaves `valid` false, so the next frame tries again even with an equal key;
        // `refusedSize` keeps that try cheap.
        valid = Redraw(still, target, key);
    }
    if (valid) {
        Copy(target);
    } else {
        DrawDirectly(still, target);
    }
}

void StillPicture::DrawDirectly(const std::vector<RenderComponent*>& still, sf::RenderTarget& target) {
    target.clear(kClearColour);
    for (RenderComponent* component : still) {
        component->Draw(target);
    }
}

bool StillPicture::Redraw(const std::vector<RenderComponent*>& still, const sf::RenderTarget& target,
                          const Key& key) {
    // Only the last refused size is remembered. It starts as 0 by 0, so a target without area is
    // turned away here too.
    if (key.size == refusedSize) {
        return false;
    }
    // Made anew each time: drawing again into a picture made while another
    // target, since gone, was current leaves it black.
    if (!picture.create(key.size.x, key.size.y)) {
        refusedSize = key.size;
        return false;
    }
    picture.setView(target.getView());
    DrawDirectly(still, picture);
    // What was drawn on a render texture is ready to be used as a texture only after display().
    picture.display();
    shown = key;
    return true;
}

// One texel to each pixel, through a view of the target's own pixels, with
// nothing blended: every pixel becomes exactly the picture's.
void StillPicture::Copy(sf::RenderTarget& target) const {
    // A copy, because getView returns a reference to the view that setView is about to replace.
    const sf::View view = target.getView();
    const sf::Vector2f size(target.getSize());
    target.setView(sf::View(sf::FloatRect(0.f, 0.f, size.x, size.y)));
    sf::RenderStates states;
    states.blendMode = sf::BlendNone;
    target.draw(sf::Sprite(picture.getTexture()), states);
    target.setView(view);
}
