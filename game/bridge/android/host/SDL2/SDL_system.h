#pragma once
// Stands in for SDL's own header when the phone's bridge is compiled on the
// desktop (game/CMakeLists.txt): the desktop's SDL declares its Android calls
// for Android only. These are the two the bridge uses, as SDL declares them.
#ifdef __cplusplus
extern "C" {
#endif
void* SDL_AndroidGetJNIEnv(void);
void* SDL_AndroidGetActivity(void);
#ifdef __cplusplus
}
#endif
