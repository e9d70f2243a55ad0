// Cameras and projections: the 2D orthographic view over the display and
// the perspective view with an optional eye offset, with cached copies of
// the model-view and projection matrices (column-major) that the draw code
// reads instead of asking GL. On a quarter-turned full screen (orientation
// 2) the projection is rotated here.
#pragma once

// Depth range 0..1, both matrices to identity, at orientation 2 in full
// screen a rotation by angle degrees about (0, 0, -1) (0 meaning -90), then
// the orthographic box. Returns the projection cache.
const float* vadurov_SetOrtho2D(float left, float right, float bottom, float top, float nearZ, float farZ,
                                float angle);
// The perspective camera: field of view in degrees, aspect (height over
// width), optional matrices loaded first (null: identity), a shift of the
// frustum and an eye offset with its focal distance (0: no eye shift in the
// frustum). The first four words are not read. Returns the projection cache.
const float* vadurov_SetPerspective(int unused0, int unused1, int unused2, int unused3, float nearZ, float farZ,
                                    float fovDegrees, float aspect, const float* modelView, const float* projection,
                                    float shiftX, float shiftY, float eyeX, float eyeY, float focal);
// Multiplies the current GL matrix by the frustum (then, on a quarter-turned
// full screen, turns it by 90 degrees about (0, 0, -1)).
void vadurov_MultFrustum(float left, float right, float bottom, float top, float nearZ, float farZ);
// Selects the projection and multiplies it by the orthographic box.
void vadurov_MultOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);

void vadurov_LoadModelView(const float* m);   // cache and GL; null does nothing
void vadurov_LoadProjection(const float* m);
float* vadurov_GetModelView();
float* vadurov_GetProjection();
float* vadurov_GetTexGenMatrix();
void vadurov_SetTexGenMatrix(const float* m);
// Reads both GL matrices back into the caches.
void vadurov_RefreshMatrixCaches();

// out = x, y, z of m x (p, 1) divided by its w.
void vadurov_ProjectPoint(float* out, const float* m, const float* p);
// Rotation about the unit axis (x, y, z) by angle degrees.
void vadurov_RotationMatrix(float x, float y, float z, float angleDegrees, float* out);

// A general camera: model-view = inverse(camera) x the scene matrix (identity
// for null), the projection given (identity for null); keeps the frustum
// words of the projection. Returns the projection cache.
const float* vadurov_SetCamera(const float* camera, const float* scene, const float* projection);
// Loads both matrices (identity for null) and keeps the frustum words.
void vadurov_LoadCamera(const float* modelView, const float* projection);
// Orthographic camera with the 90-degree field of view state.
void vadurov_SetOrthoCamera(float left, float right, float bottom, float top, float nearZ, float farZ,
                            const float* modelView, const float* projection);
// The four frustum words the general camera keeps: the projection's x and y
// scales and offsets (elements 0, 5, 8, 9) as float bit patterns.
const unsigned* vadurov_GetFrustumWords();

// Window coordinates to object coordinates through the two matrices and the
// viewport, in double precision; 0 when the product is singular or w is 0.
// inverseOut (16 floats, may be null) receives the inverse product.
int vadurov_UnProject(float winX, float winY, float winZ, const float* modelView, const float* projection,
                      const int* viewport, float* objX, float* objY, float* objZ, float* inverseOut);
// Object to window coordinates; 0 when w is 0.
int vadurov_Project(float x, float y, float z, const float* modelView, const float* projection,
                    const int* viewport, float* winX, float* winY);
// vadurov_Project with the caches for null matrices and the current viewport;
// when w is 0, the product's (v + 1) / 2 scaled to the viewport.
void vadurov_ProjectToWindow(float* winX, float* winY, float x, float y, float z, const float* modelView,
                             const float* projection);
// Unproject through the caches and the current viewport, single precision,
// the window x and y first scaled by scaleX and scaleY. 0 on failure.
int vadurov_UnProjectCached(float winX, float winY, float winZ, float* objX, float* objY, float* objZ,
                            float scaleX, float scaleY);
