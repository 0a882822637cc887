// SPDX-License-Identifier: GPL-3.0-or-later
// The four library tables: file names, fields and tags. The program only opens
// them; the library builder and the test fixtures create them from here.
#pragma once

#include "library/xbase/xbase.h"
#include "raster/PictureTypes.h"

#include <string>
#include <vector>

namespace schema {

inline constexpr const char* GroupHdrFile = "GROUPHDR.DBF";
inline constexpr const char* GroupDtlFile = "GROUPDTL.DBF";
inline constexpr const char* CtlFileFile = "CTLFILE.DBF";
inline constexpr const char* ErrorLogFile = "ERRORLOG.DBF";

inline constexpr int GroupCount = raster::picture::GroupCount;
// ERRORLOG's ERROR_TEXT and ERROR_PROC hold this many characters.
inline constexpr int ErrorLogTextWidth = 128;

struct TableDef {
  const char* file;
  std::vector<xb::FieldInfo> fields;
  std::vector<xb::TagInfo> tags;
};

inline TableDef groupHdr() {
  return {GroupHdrFile, {{"GROUP_NBR", 'N', 3, 0}, {"GROUP_NAME", 'C', 20, 0}}, {{"GH_KEY", "GROUP_NBR"}}};
}

inline TableDef groupDtl() {
  return {GroupDtlFile,
          {{"GROUP_NBR", 'N', 3, 0},
           {"ITEM_NBR", 'N', 4, 0},
           {"X", 'N', 6, 0},
           {"Y", 'N', 6, 0},
           {"W", 'N', 6, 0},
           {"H", 'N', 6, 0},
           {"IMAGE_NAME", 'C', 12, 0},
           {"PIC_NAME", 'C', 12, 0},
           {"IMAGE_DESC", 'C', 40, 0}},
          {{"GROUP_KEY", "GROUP_NBR"}, {"GD_KEY", "STR(GROUP_NBR,3)+STR(ITEM_NBR,3)"}}};
}

inline TableDef ctlFile() { return {CtlFileFile, {{"RT_IMAGE", 'C', 12, 0}, {"DT_IMAGE", 'C', 12, 0}}, {}}; }

inline TableDef errorLog() {
  return {ErrorLogFile,
          {{"ERROR_DATE", 'D', 8, 0},
           {"ERROR_TIME", 'C', 6, 0},
           {"ERROR_NBR", 'N', 6, 0},
           {"ERROR_TEXT", 'C', ErrorLogTextWidth, 0},
           {"ERROR_PROC", 'C', ErrorLogTextWidth, 0}},
          {}};
}

// Creates the table in folder (ending in '/') and returns it open; nullptr on failure.
inline xb::Table* create(xb::Engine* engine, const std::string& folder, const TableDef& def) {
  return xb::d4create(engine, folder + def.file, def.fields, def.tags);
}

}  // namespace schema
