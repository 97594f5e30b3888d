// Squeezel.dll stand-in: the three exports the shell binds, over our own ".data" format, and a
// record of every call that tests read through SqueezelTakeCalls.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "Squeezel.h"
#include "SqueezelFormat.h"

namespace {

std::mutex g_recordLock;
std::string g_record;

// Appends one line per call, for example "Squeezel\ta.ini\t-2\n" for a Squeezel call on a.ini that
// returned SQZ_ERR_OPEN. A null file is written as "(null)", so the record never dereferences it.
void Record(const char* call, const char* file, int result) {
    std::lock_guard<std::mutex> hold(g_recordLock);
    g_record += call;
    g_record += '\t';
    g_record += file ? file : "(null)";
    g_record += '\t';
    g_record += std::to_string(result);
    g_record += '\n';
}

// True only for a pointer that is non-null and does not start with the terminator.
bool Named(const char* name) { return name && *name; }

int ReadAndUnpack(const char* file, std::string& plain) {
    std::string packed;
    int result = squeezel::ReadWholeFile(file, packed);
    return result == SQZ_OK ? squeezel::Unpack(packed, plain) : result;
}

// The source is read and packed before the target name is built. A null or empty target makes
// "a.ini" pack into "a.ini.data".
int SqueezelFile(const char* source, const char* target) {
    if (!Named(source)) return SQZ_ERR_ARGUMENT;
    std::string plain, packed;
    int result = squeezel::ReadWholeFile(source, plain);
    if (result == SQZ_OK) result = squeezel::Pack(plain, packed);
    if (result != SQZ_OK) return result;
    std::string targetPath = Named(target) ? std::string(target) : std::string(source) + ".data";
    return squeezel::WriteWholeFile(targetPath.c_str(), packed);
}

int DecompressFile(const char* source, const char* target) {
    if (!Named(source) || !Named(target)) return SQZ_ERR_ARGUMENT;
    std::string plain;
    int result = ReadAndUnpack(source, plain);
    return result == SQZ_OK ? squeezel::WriteWholeFile(target, plain) : result;
}

// Both calls of the two-call protocol read and unpack the whole file. A call with a null buffer
// only stores the length and never touches the caller's storage.
int DecompressToMemory(const char* file, char** buffer, int* length) {
    if (!Named(file) || !length) return SQZ_ERR_ARGUMENT;
    std::string plain;
    int result = ReadAndUnpack(file, plain);
    if (result != SQZ_OK) return result;
    if (!buffer) {
        *length = static_cast<int>(plain.size());
        return SQZ_OK;
    }
    // The file may have changed since the length was asked: never write past what the caller has.
    if (!*buffer || *length < 0 || plain.size() > static_cast<size_t>(*length)) return SQZ_ERR_BUFFER;
    // Passing the check means plain.size() <= *length, so the NUL at index plain.size() lands
    // inside the caller's *length + 1 bytes.
    std::memcpy(*buffer, plain.data(), plain.size());
    (*buffer)[plain.size()] = '\0';
    *length = static_cast<int>(plain.size());
    return SQZ_OK;
}

// No exception leaves the library.
template <typename Work>
int Guarded(Work work) {
    // Every exception, not only bad_alloc, becomes SQZ_ERR_MEMORY, so callers across the C
    // boundary always get a result code.
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return SQZ_ERR_MEMORY;
    } catch (...) {
        return SQZ_ERR_MEMORY;
    }
}

}  // namespace

extern "C" {

int __stdcall Squeezel(const char* source, const char* target) {
    // The call is recorded in its own Guarded, after the work, so an allocation failure while
    // recording cannot change the result returned.
    int result = Guarded([&] { return SqueezelFile(source, target); });
    Guarded([&] { Record("Squeezel", source, result); return 0; });
    return result;
}

int __stdcall FileDecompress(const char* source, const char* target) {
    int result = Guarded([&] { return DecompressFile(source, target); });
    Guarded([&] { Record("FileDecompress", source, result); return 0; });
    return result;
}

int __stdcall FileDecompressToString(const char* file, char** buffer, int* length) {
    int result = Guarded([&] { return DecompressToMemory(file, buffer, length); });
    // A null buffer is logged as ".length", so tests can tell the length query from the copying
    // call.
    Guarded([&] { Record(buffer ? "FileDecompressToString" : "FileDecompressToString.length", file, result); return 0; });
    return result;
}

// Always returns the record's full length, even when the copy was cut. For example, a 30-byte
// record with size 10 copies 9 bytes and a NUL and returns 30. A buffer with size <= 0 receives
// nothing, yet the record is still cleared.
int __stdcall SqueezelTakeCalls(char* buffer, int size) {
    return Guarded([&] {
        std::lock_guard<std::mutex> hold(g_recordLock);
        int length = static_cast<int>(g_record.size());
        if (!buffer) return length;
        if (size > 0) {
            size_t copied = std::min(g_record.size(), static_cast<size_t>(size - 1));
            std::memcpy(buffer, g_record.data(), copied);
            buffer[copied] = '\0';
        }
        g_record.clear();
        return length;
    });
}

const char* __stdcall SqueezelResultText(int result) { return squeezel::ResultText(result); }

}  // extern "C"
