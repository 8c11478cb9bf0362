/*
 * Derives the light's direction from its transform's forward on each call.
 */
#include "engine/render/directional_light.h"

#include "engine/transform.h"

namespace fontanal::engine {

Vec3 DirectionalLight::direction() const { return glm::normalize(transform()->forward()); }

}  // namespace fontanal::engine
