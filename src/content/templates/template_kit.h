#pragma once
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace fontanal::content::kit {

// A visible child (or root when parent is null) with a mesh and a material.
engine::GameObject* shape(engine::Engine& e, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                          std::shared_ptr<engine::Material> mat, engine::GameObject* parent,
                          const engine::Vec3& localPos, const engine::Vec3& localScale = engine::Vec3(1),
                          const engine::Vec3& euler = engine::Vec3(0));
// An empty child (or root).
engine::GameObject* group(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                          const engine::Vec3& localPos = engine::Vec3(0),
                          const engine::Vec3& localScale = engine::Vec3(1));
// A water object: a trigger sphere on "Objeto" tagged with a colour, switched off.
engine::GameObject* waterObject(engine::Engine& e, const std::string& name, engine::GameObject* parent,
                                const engine::Vec3& localPos, float localRadius);

// Unit meshes, made once.
std::shared_ptr<engine::Mesh> unitBox();
std::shared_ptr<engine::Mesh> unitSphere();
std::shared_ptr<engine::Mesh> unitCylinder();
std::shared_ptr<engine::Mesh> unitPlane();

// Registers every template whose name starts with "fx.": water visuals, plants
// and water controls (never matched by a saved piece name).
void registerWaterVisuals(engine::Engine& e);
void registerWaterControls(engine::Engine& e);
void registerPieceTemplates(engine::Engine& e);

// Template names of the visuals, by colour 1..4.
std::string fx(const std::string& kind, int colour);

}  // namespace fontanal::content::kit
