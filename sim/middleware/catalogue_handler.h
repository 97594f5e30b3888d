// The software manager's catalogue functions, answered from the scenario's <catalogue>:
//
//   <catalogue>
//     <soft soft_id="3" soft_name="..." soft_version="2.1.0" soft_min_version="" ...
//           setup_flag="3/setups/update.xml" upgrade_flag="3/upgrade/update.xml"
//           soft_config_path="3/res" config_flag="3/res/update.xml" config_no="7"/>
//   </catalogue>
//
// Each <soft> holds the row's fields by their column names. The flag attributes name files of the
// file server (<files root>): their CRC-32 (as the int32 bit pattern) and size become
// upd_insfile_crc/size, upd_comfile_crc/size and upd_cfgfile_crc/size.
//   790000  every program, without soft_min_version
//   790005  the program of the request's soft_id, with soft_min_version
//   790004  the program's resource package (soft_id, soft_config_path, upd_cfgfile_crc,
//           upd_cfgfile_size, config_no, soft_upgrade_note); no rows without soft_config_path
//   790003  soft_id and soft_download_num, the count grown by one for every request
// A scripted <answer> for the function comes first.
#pragma once

#include "request_handlers.h"

namespace middlewaresim {

Reply HandleCatalogue(const Request& request, const Scenario& scenario);
Reply HandleSoftware(const Request& request, const Scenario& scenario);
Reply HandleResources(const Request& request, const Scenario& scenario);
Reply HandleDownloadCount(const Request& request, const Scenario& scenario);

}  // namespace middlewaresim
