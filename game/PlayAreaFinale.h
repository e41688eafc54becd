#pragma once

namespace engine {
class Node;
class SkeletonNode;
}  // namespace engine
class Jigsaw;
class PlayArea;
class WordLetters;

// The word object and the level's end: the object waits inside the egg, hidden from the hatch
// on; once every piece and letter is placed the word is read out letter by letter, the object
// comes alive for a while and the level-complete popup follows
class Finale {
public:
    // The object, at nothing's size, idling
    void addObject(engine::Node* scene, int letter);
    // Shown at the level's object scale, inside the egg
    void showInEgg();
    void hideObject();
    // Each shadow's letter says its name in the word's order, bouncing; after the last the word
    // is said and the finale begins (PlayArea::finalObjectAnim)
    void readOut(PlayArea* scene, const WordLetters& letters);
    // The pieces' slots and the letters go, the object takes the stage at its finale pose with a
    // sound of its own; the popup comes 7 s later (PlayArea::Gotopopup)
    void begin(PlayArea* scene, Jigsaw& jigsaw, const WordLetters& letters);
    void goToPopup();

    // How often the read-out set the finale going: once at most in a level
    int begun() const { return begun_; }
    // The object is out for the finale
    bool isOn() const { return on_; }
    engine::SkeletonNode* object() const { return object_; }

private:
    float objectScale_ = 0;
    engine::SkeletonNode* object_ = nullptr;
    int begun_ = 0;
    bool on_ = false;
};
