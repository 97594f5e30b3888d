// The middleware simulator's file server: answers the chunk requests of function 65023 from a
// folder on disk named by the scenario, with fault switches for the download tests.
//
//   <files root="..." delay_ms="0" delay_from="0" drop_after="-1" wrong_start_at="-1"
//          no_data_at="-1" data_type_at="-1" data_type="S"/>
//
// root: the document root, absolute or relative to the scenario file's folder; a request names
// root \ vc_svr_path \ vc_svr_file and gets the slice [l_start_pos, l_start_pos + l_data_length)
// with l_last_piece 1 on the file's last slice. A missing file, a start past the end or a path
// with "..", ':' or a leading separator gets a business failure (error_no, error_info).
// Switches count the 65023 requests of each link from 0 (-1: off):
//   delay_ms, delay_from   answers from request delay_from on wait delay_ms
//   drop_after             request drop_after and later close the link unanswered
//   wrong_start_at         that answer's l_start_pos is one past the asked position
//   no_data_at             that answer lacks the vc_data field
//   data_type_at           that answer's vc_data is a column of type data_type ('S' the slice as a
//                          text, 'C' its first byte, 'I' or 'F' its length) instead of raw bytes
#pragma once

#include "request_handlers.h"

namespace middlewaresim {

const int kFileChunkFunction = 65023;

// The handler for the request table: {kFileChunkFunction, HandleFileChunk}.
Reply HandleFileChunk(const Request& request, const Scenario& scenario);

// The full path of a file the scenario's file server serves (a path relative to its root, by the
// same rules as a request); false without a <files> element or for an unsafe path.
bool ServedFilePath(const Scenario& scenario, const std::string& relative, std::string* path);

}  // namespace middlewaresim
