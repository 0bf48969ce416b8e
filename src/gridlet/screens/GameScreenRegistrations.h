#pragma once

#include "engine/di/ContainerBuilder.h"

namespace gridlet::screens {

/// The game screen scope's registrations, in groups and in the order the scope makes them.
/// Shape provider, generation, shape factory and cell sprites.
void RegisterShapeSources(engine::di::ContainerBuilder& builder);
/// Cell spawner, panel, board, holder, board presenter and preview, score, placement log.
void BuildInstantiateWidgets(engine::di::ContainerBuilder& builder);
/// Registry, service and engine of drag and drop.
void BuildDragAndDropService(engine::di::ContainerBuilder& builder);
/// The turn pipeline: insertion handler, validators and their controller, combo finding, the
/// move-availability check and line clearing.
void BuildBoardStatusChecked(engine::di::ContainerBuilder& builder);
/// The saved game: conversion to and from the live game, loading and saving. The data source
/// (IDataSource) comes from the application scope.
void BuildSaveLoadSystem(engine::di::ContainerBuilder& builder);

}  // namespace gridlet::screens
