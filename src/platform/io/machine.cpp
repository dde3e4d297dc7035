/*
 * Asks the system about the computer afresh on each call and keeps nothing.
 */
#include "platform/io/machine.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

namespace Engine {
namespace {

utsname SystemName() {
  utsname name{};
  uname(&name);
  return name;
}

}  // namespace

std::string Machine::Model() {
  std::string model;
  // When the file cannot be opened, the name stays empty and "PC" is returned.
  std::getline(std::ifstream("/sys/class/dmi/id/product_name"), model);
  return model.empty() ? "PC" : model;
}

std::string Machine::OperatingSystem() {
  const utsname name = SystemName();
  return fmt::format("{} {}", name.sysname, name.release);
}

std::string Machine::Processor() { return SystemName().machine; }

int Machine::MemoryMegabytes() {
  // The page count is widened to 64 bits before multiplying: 4,194,304 pages of 4,096 bytes give
  // 16,384.
  return static_cast<int>(int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) >> 20);
}

}  // namespace Engine
