/*
 * Builds a transform's matrix: three columns are the rotated, scaled axes and the fourth is the
 * translation, while the bottom row keeps the default identity's values.
 */
#include "platform/Matrix4x4.h"

namespace wp {

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    Matrix4x4 r;
    Vector3 ax = rotation * Vector3{1, 0, 0}, ay = rotation * Vector3{0, 1, 0},
            az = rotation * Vector3{0, 0, 1};
    Vector3 cols[3] = {ax * scale.x, ay * scale.y, az * scale.z};
    for (int c = 0; c < 3; ++c) {
        r.at(0, c) = cols[c].x;
        r.at(1, c) = cols[c].y;
        r.at(2, c) = cols[c].z;
    }
    r.at(0, 3) = translation.x;
    r.at(1, 3) = translation.y;
    r.at(2, 3) = translation.z;
    return r;
}

}  // namespace wp
