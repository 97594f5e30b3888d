// The image library cximage.dll as the shell uses it: a picture loaded from a file of a given
// type, resampled, saved, measured and drawn into a device context.
#pragma once

#include <windows.h>

#ifdef CXIMAGE_EXPORTS
#define CXIMAGE_API __declspec(dllexport)
#else
#define CXIMAGE_API __declspec(dllimport)
#endif

// File types of Load and Save; UNKNOWN lets Load take any picture it can decode.
enum CxImageFormat : DWORD {
    CXIMAGE_FORMAT_UNKNOWN = 0,
    CXIMAGE_FORMAT_BMP = 1,
    CXIMAGE_FORMAT_GIF = 2,
    CXIMAGE_FORMAT_JPG = 3,
    CXIMAGE_FORMAT_PNG = 4,
};

// Resampling modes.
enum CxImageResample {
    CXIMAGE_RESAMPLE_NEAREST = 0,
    CXIMAGE_RESAMPLE_BILINEAR = 1,
    CXIMAGE_RESAMPLE_BICUBIC = 2,
};

// One picture of 32-bit pixels with alpha. No member throws; a failed call leaves the picture
// as it was, except Load, which leaves it empty.
class CXIMAGE_API CxImage {
public:
    CxImage();
    CxImage(const char* fileName, DWORD imageType);   // Load
    ~CxImage();
    CxImage(const CxImage&) = delete;
    CxImage& operator=(const CxImage&) = delete;

    // The file's picture (an ANSI path); a type other than UNKNOWN must match the file's format.
    bool Load(const char* fileName, DWORD imageType = CXIMAGE_FORMAT_UNKNOWN);
    // Writes the picture in that format (BMP, GIF, JPG or PNG); false without a picture.
    bool Save(const char* fileName, DWORD imageType);
    // Scales to newWidth x newHeight (both above 0) with a CxImageResample mode; into target
    // when one is given (this picture then stays), else in place.
    bool Resample(long newWidth, long newHeight, int mode = CXIMAGE_RESAMPLE_BILINEAR, CxImage* target = nullptr);
    void Destroy();

    bool IsValid() const;
    DWORD GetWidth() const;    // 0 without a picture
    DWORD GetHeight() const;
    DWORD GetType() const;     // the format of the loaded file, UNKNOWN for a made picture
    // The pixel (x right, y down from the top-left); rgbReserved holds the alpha. Zeros outside.
    RGBQUAD GetPixelColor(long x, long y) const;

    // Draws the picture, blended by its alpha, at (x, y) in cx x cy pixels (-1: its own size),
    // within clip when given; smooth picks a finer scaling. Non-zero when it was drawn.
    long Draw(HDC dc, long x = 0, long y = 0, long cx = -1, long cy = -1, RECT* clip = nullptr, bool smooth = false);
    long Draw(HDC dc, const RECT& rect, RECT* clip = nullptr, bool smooth = false);

private:
    void* m_picture;   // the library's own picture object
    DWORD m_type;
};
