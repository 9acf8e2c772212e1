// A 4 × 4 matrix of a transform or a camera's view and projection, stored column by column as GL takes it.
#pragma once

#include <array>
#include <cstddef>

#include "platform/Math.h"

namespace wp {

struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

    // Translation, then rotation, then scale applied to a point: position + rotation * (scale ⊙ point).
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        Matrix4x4 r;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) {
                float v = 0;
                for (int k = 0; k < 4; ++k)
                    v += a.at(i, k) * b.at(k, j);
                r.at(i, j) = v;
            }
        return r;
    }
    // The point `p` carried by this matrix, without the perspective divide.
    Vector3 MultiplyPoint3x4(Vector3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }
    // The image of the unit vector along axis `col` (0: X, 1: Y, 2: Z), scale included.
    Vector3 Axis(int col) const { return {at(0, col), at(1, col), at(2, col)}; }
};

}  // namespace wp
