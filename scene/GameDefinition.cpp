/*
 * Copies the catalogue and settings; parts keep their All() default.
 */
#include "scene/GameDefinition.h"

GameDefinition GameDefinition::Defaults(const GameContent& content) {
    GameDefinition definition;
    definition.catalogue = content.catalogue;
    definition.settings = content.settings;
    return definition;
}
