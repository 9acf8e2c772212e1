// The PNG encoder's code for the web build: on the desktop it comes from Debian's libstb, which the browser
// build cannot link.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
