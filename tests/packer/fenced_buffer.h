// Memory whose last usable byte is followed by a no-access page: a pack placed at its end
// makes any read or write past the pack fault at once.
#pragma once

#include <string>

namespace packtest {

class FencedBuffer {
public:
    // Room for packs of up to `capacity` bytes.
    explicit FencedBuffer(size_t capacity);
    ~FencedBuffer();
    FencedBuffer(const FencedBuffer&) = delete;
    FencedBuffer& operator=(const FencedBuffer&) = delete;

    bool Ready() const { return fence_ != nullptr; }
    // Copies the bytes so that they end right at the fence; returns their first byte.
    char* Place(const std::string& bytes);

private:
    char* base_ = nullptr;
    char* fence_ = nullptr;
};

}  // namespace packtest
