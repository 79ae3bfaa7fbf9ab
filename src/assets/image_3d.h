// The flat meshes of the 3D scenes, `Image3D` and `Sprite3D`, for code that reaches both
// through one include (the 3D tweens).
#pragma once

#include "assets/mesh/image_3d.h"
#include "assets/mesh/sprite_3d.h"
