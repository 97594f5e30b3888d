// How large a decoded download may grow. No file that the firm ships us comes near it, so a
// compressed file that decodes past it is taken as a forgery (a few hundred KB of LZMA data can
// decode to gigabytes of zeros), and every decoder of downloaded files stops there.
#pragma once

namespace files {

// The most bytes a decoder of a downloaded file writes or hands back.
const unsigned int kLargestDecodedFile = 512u * 1024u * 1024u;

// The most bytes a compressed download may have: the decoded bound plus what any coder adds to
// bytes it cannot shrink (zlib a few bytes in 16 KB, LZMA about 2 per cent), with room to spare.
const unsigned int kLargestCompressedFile = kLargestDecodedFile + kLargestDecodedFile / 8;

}  // namespace files
