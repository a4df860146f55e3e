// The comma-delimited export: the whole event table as text other programs can read. Two
// comment lines (the program and the columns), an empty line, then the record line of every
// event in table order (see core/event_line.h); lines end in CR LF, text is UTF-8.
//
//   ; Vortane Kestal 1.05 EXPORT COMMAFILE
//   ; EXPORT FORMAT: Date,Start_Time,End_Time,Warning_Days,Duration,Type(2
//   chars),"Custom_Event_Type","Event_Description"
//
//   09-07-1997,00:00 ,00:00 ,03,1,OM,"","Staff meeting"
#pragma once

#include <string>

#include "core/atomic_file.h"
#include "core/date_format.h"
#include "core/tables.h"

namespace kestal {

constexpr std::string_view kDefaultCommaFileName = "Kestal.TXT";

// The file's whole text. The date column follows the format given, the exporting machine's.
std::string commaFileText(const EventTable& table, const DateFormat& format);

// Writes the file whole, replacing any file of that name; on failure the old file is as it
// was and the result says why. Nothing else (the current file name, unsaved changes) changes.
WriteResult exportCommaFile(const std::string& path, const EventTable& table, const DateFormat& format);

}  // namespace kestal
