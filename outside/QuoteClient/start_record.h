// How a recording stand-in program was started: one record appended to "command_line.txt" beside
// the program for each start, "<process id>\t<show>\t<command line>\t<working folder>\t<argv[0]>"
// ended by a zero byte (a command line may hold line breaks), where show is the start-up record's
// show command (-1 when the parent set none) and argv[0] the C runtime's first word.
#pragma once

namespace standin {

void RecordStart();

}  // namespace standin
