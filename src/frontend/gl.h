#pragma once
// Core-profile OpenGL 3.3 entry points, linked directly (no loader library).

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
