// CxImage over GDI+: every picture is kept as a 32-bit ARGB bitmap of its own, so a loaded
// file is never held open.
#include "CxImage.h"

#include <gdiplus.h>

#include <mutex>
#include <string>
#include <vector>

namespace {

using Gdiplus::Bitmap;

// GDI+ is started on first use and kept to the end of the process: the program may shut its own
// start down first, and a library may not start or stop it while the loader lock is held.
bool StartGdiplus() {
    // call_once makes a failed startup final: later calls return false without retrying. The token
    // is dropped, so no shutdown is ever made.
    static bool started = false;
    static std::once_flag once;
    std::call_once(once, [] {
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        started = Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    });
    return started;
}

// The first conversion measures with -1, so length counts the terminator. For "a.png" it is 6, and
// resize(5) drops the NUL. An empty result stands for null, empty or unconvertible text, and Load
// and Save treat it as failure.
std::wstring Wide(const char* text) {
    if (!text || !*text) return std::wstring();
    int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(length, L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
    wide.resize(length - 1);
    return wide;
}

// A null MIME type makes EncoderOf fail, so Save refuses any other type.
const wchar_t* MimeOf(DWORD type) {
    switch (type) {
    case CXIMAGE_FORMAT_BMP: return L"image/bmp";
    case CXIMAGE_FORMAT_GIF: return L"image/gif";
    case CXIMAGE_FORMAT_JPG: return L"image/jpeg";
    case CXIMAGE_FORMAT_PNG: return L"image/png";
    default: return nullptr;
    }
}

// An in-memory BMP reports as BMP too. Any other raw format is UNKNOWN, which a Load asking for a
// specific type then rejects.
DWORD TypeOf(const GUID& format) {
    if (format == Gdiplus::ImageFormatBMP || format == Gdiplus::ImageFormatMemoryBMP) return CXIMAGE_FORMAT_BMP;
    if (format == Gdiplus::ImageFormatGIF) return CXIMAGE_FORMAT_GIF;
    if (format == Gdiplus::ImageFormatJPEG) return CXIMAGE_FORMAT_JPG;
    if (format == Gdiplus::ImageFormatPNG) return CXIMAGE_FORMAT_PNG;
    return CXIMAGE_FORMAT_UNKNOWN;
}

// GetImageEncoders fills one block holding the codec array and the strings it points to. The
// storage is therefore sized in bytes by size, not by count.
bool EncoderOf(const wchar_t* mime, CLSID* encoder) {
    UINT count = 0, size = 0;
    if (!mime || Gdiplus::GetImageEncodersSize(&count, &size) != Gdiplus::Ok || size == 0) return false;
    std::vector<BYTE> storage(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (Gdiplus::GetImageEncoders(count, size, codecs) != Gdiplus::Ok) return false;
    for (UINT i = 0; i < count; ++i) {
        if (codecs[i].MimeType && wcscmp(codecs[i].MimeType, mime) == 0) {
            *encoder = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

// Every other mode value, BILINEAR included, gets high-quality bilinear scaling.
Gdiplus::InterpolationMode InterpolationOf(int mode) {
    switch (mode) {
    case CXIMAGE_RESAMPLE_NEAREST: return Gdiplus::InterpolationModeNearestNeighbor;
    case CXIMAGE_RESAMPLE_BICUBIC: return Gdiplus::InterpolationModeHighQualityBicubic;
    default: return Gdiplus::InterpolationModeHighQualityBilinear;
    }
}

// Draws all of source into the rectangle; the edges are mirrored so that scaling does not fade them.
bool DrawScaled(Gdiplus::Graphics& graphics, Gdiplus::Image* source, const Gdiplus::Rect& target) {
    Gdiplus::ImageAttributes attributes;
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    return graphics.DrawImage(source, target, 0, 0, static_cast<INT>(source->GetWidth()),
                              static_cast<INT>(source->GetHeight()), Gdiplus::UnitPixel, &attributes) == Gdiplus::Ok;
}

// A 32-bit ARGB copy of the picture, scaled to width x height; NULL on failure.
Bitmap* CopyOf(Gdiplus::Image* source, INT width, INT height, Gdiplus::InterpolationMode interpolation) {
    // A failing GDI+ constructor does not throw; it reports through GetLastStatus. A throwing new
    // is caught by the public members that call this.
    Bitmap* copy = new Bitmap(width, height, PixelFormat32bppARGB);
    if (copy->GetLastStatus() != Gdiplus::Ok) {
        delete copy;
        return nullptr;
    }
    bool drawn;
    {
        // The Graphics lives in its own scope so that it is destroyed before the bitmap it draws
        // on is returned or deleted.
        Gdiplus::Graphics graphics(copy);
        // Source copy writes each pixel's alpha as it is, instead of blending onto the new, empty
        // bitmap.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        graphics.SetInterpolationMode(interpolation);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        drawn = graphics.GetLastStatus() == Gdiplus::Ok && DrawScaled(graphics, source, Gdiplus::Rect(0, 0, width, height));
    }
    if (!drawn) {
        delete copy;
        return nullptr;
    }
    return copy;
}

Bitmap* AsBitmap(void* picture) { return static_cast<Bitmap*>(picture); }

}  // namespace

CxImage::CxImage() : m_picture(nullptr), m_type(CXIMAGE_FORMAT_UNKNOWN) {}

CxImage::CxImage(const char* fileName, DWORD imageType) : CxImage() { Load(fileName, imageType); }

CxImage::~CxImage() { Destroy(); }

// The delete is wrapped so that Destroy never throws, not even from the destructor. The type is
// reset so that an empty picture reports UNKNOWN.
void CxImage::Destroy() {
    try {
        delete AsBitmap(m_picture);
    } catch (...) {
    }
    m_picture = nullptr;
    m_type = CXIMAGE_FORMAT_UNKNOWN;
}

// Destroy comes first, so every failing path leaves the picture empty. On success the file's
// bitmap is copied at its own size with nearest-neighbour sampling and then deleted, so the file
// is not held open.
bool CxImage::Load(const char* fileName, DWORD imageType) {
    Destroy();
    try {
        std::wstring path = Wide(fileName);
        if (path.empty() || !StartGdiplus()) return false;
        Bitmap* file = Bitmap::FromFile(path.c_str());
        if (!file) return false;
        Bitmap* copy = nullptr;
        DWORD type = CXIMAGE_FORMAT_UNKNOWN;
        if (file->GetLastStatus() == Gdiplus::Ok) {
            GUID format = {};
            file->GetRawFormat(&format);
            type = TypeOf(format);
            // A requested type that differs from the file's format leaves copy null. For example,
            // asking for PNG on a JPEG file makes Load return false.
            if (imageType == CXIMAGE_FORMAT_UNKNOWN || imageType == type) {
                copy = CopyOf(file, static_cast<INT>(file->GetWidth()), static_cast<INT>(file->GetHeight()),
                              Gdiplus::InterpolationModeNearestNeighbor);
            }
        }
        // The file's bitmap is freed on every path once FromFile returned it, whether or not the
        // copy succeeded.
        delete file;
        if (!copy) return false;
        m_picture = copy;
        m_type = type;
        return true;
    } catch (...) {
        Destroy();
        return false;
    }
}

bool CxImage::Save(const char* fileName, DWORD imageType) {
    try {
        CLSID encoder;
        std::wstring path = Wide(fileName);
        // The encoder is looked up by MIME type for each Save; an unsupported type, an empty path
        // or an empty picture return false before anything is written.
        if (!m_picture || path.empty() || !EncoderOf(MimeOf(imageType), &encoder)) return false;
        return AsBitmap(m_picture)->Save(path.c_str(), &encoder, nullptr) == Gdiplus::Ok;
    } catch (...) {
        return false;
    }
}

// The scaled copy is made before anything is replaced, so a failure leaves both pictures as they
// were. Replacing in place is possible because the old bitmap is deleted only after it was read.
bool CxImage::Resample(long newWidth, long newHeight, int mode, CxImage* target) {
    try {
        if (!m_picture || newWidth <= 0 || newHeight <= 0) return false;
        Bitmap* scaled = CopyOf(AsBitmap(m_picture), newWidth, newHeight, InterpolationOf(mode));
        if (!scaled) return false;
        CxImage* into = target ? target : this;
        Bitmap* replaced = AsBitmap(into->m_picture);
        into->m_picture = scaled;
        // The target takes this picture's file type, not the type it held before.
        into->m_type = m_type;
        delete replaced;
        return true;
    } catch (...) {
        return false;
    }
}

bool CxImage::IsValid() const { return m_picture != nullptr; }

DWORD CxImage::GetWidth() const { return m_picture ? AsBitmap(m_picture)->GetWidth() : 0; }

DWORD CxImage::GetHeight() const { return m_picture ? AsBitmap(m_picture)->GetHeight() : 0; }

DWORD CxImage::GetType() const { return m_type; }

// The non-negative checks come before the casts to DWORD, so a negative coordinate is refused
// rather than converted. Anything outside the picture, or a failed read, returns the all-zero
// pixel.
RGBQUAD CxImage::GetPixelColor(long x, long y) const {
    RGBQUAD pixel = {};
    try {
        Gdiplus::Color color;
        if (m_picture && x >= 0 && y >= 0 && static_cast<DWORD>(x) < GetWidth() && static_cast<DWORD>(y) < GetHeight() &&
            AsBitmap(m_picture)->GetPixel(x, y, &color) == Gdiplus::Ok) {
            pixel.rgbRed = color.GetR();
            pixel.rgbGreen = color.GetG();
            pixel.rgbBlue = color.GetB();
            pixel.rgbReserved = color.GetA();
        }
    } catch (...) {
    }
    return pixel;
}

long CxImage::Draw(HDC dc, long x, long y, long cx, long cy, RECT* clip, bool smooth) {
    try {
        if (!m_picture || !dc) return 0;
        // Any negative size means the picture's own size, so cx = -1 on a 40-pixel-wide picture
        // draws 40 wide.
        if (cx < 0) cx = static_cast<long>(GetWidth());
        if (cy < 0) cy = static_cast<long>(GetHeight());
        if (cx == 0 || cy == 0) return 0;
        Gdiplus::Graphics graphics(dc);
        if (graphics.GetLastStatus() != Gdiplus::Ok) return 0;
        graphics.SetInterpolationMode(smooth ? Gdiplus::InterpolationModeHighQualityBicubic
                                             : Gdiplus::InterpolationModeNearestNeighbor);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        if (clip) {
            // The clip is built from the RECT's edges as a width and height, and intersected with
            // the clip the Graphics already has for the device context.
            graphics.SetClip(Gdiplus::Rect(clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top),
                             Gdiplus::CombineModeIntersect);
        }
        return DrawScaled(graphics, AsBitmap(m_picture), Gdiplus::Rect(x, y, cx, cy)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

long CxImage::Draw(HDC dc, const RECT& rect, RECT* clip, bool smooth) {
    // For example, {10, 20, 50, 60} draws at (10, 20) in 40 x 40. A rectangle whose right edge
    // lies left of its left edge gives a negative cx, which draws at the picture's own width.
    return Draw(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, clip, smooth);
}
