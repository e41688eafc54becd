/*
 * Defines the small value types for points, sizes, rectangles and transforms that the engine's
 * layout, input and drawing code pass around. They are plain floats without ownership, and their
 * default comparisons are exact, with no tolerance for rounding. AffineTransform handles the flat
 * case and Mat4 the full one, and both treat a point as a column, so in a product the right-hand
 * operand acts first. Default values matter here: a default transform or matrix is the identity,
 * not zero.
 */
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    // hypot avoids the overflow that squaring large coordinates by hand could cause.
    float length() const { return std::hypot(x, y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    static constexpr Vec2 zero() { return {0, 0}; }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The origin is the corner with the smallest x and y. The tests below count on sizes that are not
// negative: with a negative width the maximum lies below the minimum and containsPoint is false
// for any point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    constexpr bool operator==(const Rect&) const = default;

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rectangles that only touch at an edge intersect
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    Rect unionWith(const Rect& r) const;
};

// x' = a x + c y + tx, y' = b x + d y + ty
struct AffineTransform {
    // The order of the fields is part of the contract, as the code builds transforms with braces
    // in the order a, b, c, d, tx, ty.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    // A quarter turn with a = 0, b = 1, c = -1, d = 0 and tx = 5 takes (1, 0) to (5, 1).
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after other: (this * other)(p) = this(other(p))
    AffineTransform concat(const AffineTransform& other) const;
    // Undoes apply() when a * d - b * c is not 0, and is all zeros otherwise.
    AffineTransform inverse() const;
    Rect applyToRect(const Rect& r) const;
    bool operator==(const AffineTransform&) const = default;
};

// Column-major 4x4 matrix, m[col * 4 + row]
struct Mat4 {
    // The factory functions write only the entries that differ from this identity, so they depend
    // on it.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 fromAffine(const AffineTransform& t);
    static Mat4 translation(float x, float y, float z);
    // A positive angle turns the y axis towards z.
    static Mat4 rotationX(float radians);
    // A positive angle turns the z axis towards x, which is why the signs of the sines are swapped
    // against the other two.
    static Mat4 rotationY(float radians);
    // A positive angle turns the x axis towards y, counterclockwise where y points up.
    static Mat4 rotationZ(float radians);
    // The camera looks down the negative z axis. The aspect is width over height and must not be
    // 0, and zNear and zFar must differ, since both are divided by.
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);

    Mat4 operator*(const Mat4& o) const;
    // Homogeneous transform of (x, y, z, 1); returns clip-space x, y, z, w
    void transform(float x, float y, float z, float out[4]) const;
    AffineTransform toAffine() const;
};

constexpr float kPi = 3.14159265358979323846f;
inline float degreesToRadians(float d) {
    return d * kPi / 180.0f;
}

}  // namespace engine
