#pragma once

#include <array>

namespace engine {

// How a value moves from one key to the next: maps the fraction of the key interval that has
// passed to the fraction of the change that is done
struct Curve {
    enum class Type { Linear, Stepped, Bezier };

    Type type = Type::Linear;
    // A bezier curve at t = 0.1, 0.2, ..., 0.9 as (x, y) pairs, taken once when the file is read
    std::array<float, 18> samples{};

    static Curve linear() { return {}; }
    static Curve stepped() { return {Type::Stepped}; }
    // Control points of a cubic from (0, 0) to (1, 1), as the editor writes them
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    float apply(float fraction) const;
};

}  // namespace engine
