/*
 * Stops the run with a message naming the absent service.
 */
#include "residual/residual_services.h"

#include <string>

#include "core/stop.h"

namespace tavro {

void missing_service(const char* name) {
  fatal(std::string("SERVICE NOT PROVIDED TO THE INTERNAL FORCES: ") + name);
}

}  // namespace tavro
