/*
 * Keeps one process-wide map from names to factories, which Create looks up and calls; an unknown
 * name yields null.
 */
#include "engine/core/ComponentRegistry.h"

namespace engine {
namespace {
std::map<std::string, ComponentRegistry::Factory, std::less<>>& Table() {
  // Built on first use, so registration does not depend on the initialisation order of other
  // statics.
  static std::map<std::string, ComponentRegistry::Factory, std::less<>> table;
  return table;
}
}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) {
  // Registering a name again replaces the factory in place, so pointers already returned by Find
  // see the new one.
  Table()[std::move(name)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view name) {
  return Table().find(name) != Table().end();
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : &it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
  auto it = Table().find(name);
  return it == Table().end() ? nullptr : it->second();
}

}  // namespace engine
