#pragma once

namespace engine {

// How a value moves from one key to the next: maps the fraction of the key interval that has
// passed to the fraction of the change that is done
struct Curve {
    enum class Type { Linear, Stepped, Bezier };

    Type type = Type::Linear;
    // Bezier control points from (0, 0) to (1, 1)
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static Curve linear() { return {}; }
    static Curve stepped() { return {Type::Stepped}; }
    // Control x values are kept within 0..1 so the curve stays a function of time
    static Curve bezier(float cx1, float cy1, float cx2, float cy2);

    float apply(float fraction) const;
};

}  // namespace engine
