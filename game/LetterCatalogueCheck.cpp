#include "game/LetterCatalogueCheck.h"

#include <cstring>

#include "engine/base/Log.h"
#include "game/GameState.h"
#include "game/LetterLayoutData.h"
#include "game/ScenePictures.h"

using engine::formatString;
using engine::log;

namespace {

// Why the play scene could not lay the entry out; nullptr when it can
const char* layoutFault(const LetterEntry& entry) {
    if (!entry.word) return "has no word";
    const size_t letters = std::strlen(entry.word);
    if (letters < 1 || letters > size_t(kLayoutMaxWordLetters))
        return "has a word of a length the layout has no room for";
    for (const char* c = entry.word; *c; ++c)
        if (*c < 'A' || *c > 'Z') return "has a word of other letters than A .. Z";
    if (entry.pieces < 1 || entry.pieces > kLayoutMaxPieces)
        return "has a piece count the layout has no room for";
    if (!entry.objectName || !*entry.objectName) return "has no object";
    return nullptr;
}

}  // namespace

std::vector<std::string> levelAssetNames(int letter, const LetterEntry& entry) {
    std::vector<std::string> names = ScenePictures::levelPictures(letter, entry);
    for (const std::string& skeleton : ScenePictures::playSkeletons(entry)) {
        names.push_back(skeleton + ".json");
        names.push_back(skeleton + ".atlas");
    }
    names.push_back(formatString("AlphaVocal%d.mp3", letter));
    names.push_back(formatString("Sound%d.mp3", letter));
    for (const char* c = entry.word; *c; ++c) {
        // A word letter's stand-in, should its skeleton fail
        names.push_back(formatString("alphabet_%d.png", *c - 'A' + 1));
        names.push_back(formatString("Letters_%d.mp3", *c - 'A' + 1));
        names.push_back(formatString("AlphaVocal%d.mp3", *c - 'A' + 1));
    }
    return names;
}

PlayableLetters checkCatalogue(const LetterEntry (&catalogue)[27], const AssetLookup& assetExists) {
    PlayableLetters playable;
    for (int letter = 1; letter <= 26; ++letter) {
        const LetterEntry& entry = catalogue[letter];
        if (const char* fault = layoutFault(entry)) {
            log("Catalogue: letter %d %s (word \"%s\", %d pieces); the level is left out", letter,
                fault, entry.word ? entry.word : "", entry.pieces);
            continue;
        }
        std::vector<std::string> absent;
        for (const std::string& name : levelAssetNames(letter, entry))
            if (!assetExists(name)) absent.push_back(name);
        if (!absent.empty()) {
            const std::string more =
                absent.size() > 1 ? formatString(" and %zu more", absent.size() - 1) : "";
            log("Catalogue: letter %d (%s) lacks %s%s; the level is left out", letter, entry.word,
                absent.front().c_str(), more.c_str());
            continue;
        }
        playable.set(size_t(letter));
    }
    return playable;
}

PlayableLetters everyLetter() {
    PlayableLetters all;
    for (int letter = 1; letter <= 26; ++letter) all.set(size_t(letter));
    return all;
}

bool isPlayable(int letter) {
    return letter >= 1 && letter <= 26 && gameState().playableLetters.test(size_t(letter));
}

int nextPlayable(int letter, int step) {
    for (int next = letter + step; next >= 1 && next <= 26; next += step)
        if (isPlayable(next)) return next;
    return 0;
}
