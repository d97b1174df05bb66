// The one translation unit that compiles the stb decoders and encoders the desktop
// front end uses (the font reader lives with the text layout).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
