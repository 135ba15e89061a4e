/*
 * Checks the layer masks and tags against project settings, first the shipped ones and then small
 * made-up ones. Each change of content is followed by LayerMask::Reload before a mask is asked
 * for.
 */
#include "App/Game/Const/InspectorData.h"

#include "Engine/Device/Application.h"
#include "Engine/Scene/LayerMask.h"
#include "Support/EngineFixture.h"

#include <gtest/gtest.h>

using App::Game::Const::InspectorData;
using kLayer = InspectorData::Layer::kLayer;

namespace {
class InspectorDataTest : public Tests::EngineFixture {};
} // namespace

TEST_F(InspectorDataTest, ShippedSettingsHaveTheTouchableLayerAndEveryTag) {
    Engine::Application::SetContentPath(INKGUARD_CONTENT_DIR);
    Engine::LayerMask::Reload();
    // 256 is 1 << 8, which puts Touchable at index 8 in the shipped settings.
    EXPECT_EQ(InspectorData::Layer::BitTouchable(), 256u);
    EXPECT_EQ(InspectorData::Layer::GetBitLayer(kLayer::Default), 1u);
    EXPECT_EQ(Engine::LayerMask::NameToLayer("UI"), 5);
    for (auto tag : {InspectorData::Tag::Line, InspectorData::Tag::Trap, InspectorData::Tag::Item,
                     InspectorData::Tag::Player, InspectorData::Tag::Touchable, InspectorData::Tag::Ground})
        EXPECT_TRUE(Engine::LayerMask::IsTag(tag)) << tag;
}

TEST_F(InspectorDataTest, TheMaskFollowsTheLayerIndexAndAnUnknownLayerGivesBit31) {
    // Touchable is the fourth name, index 3, so its mask is 1 << 3 = 8; the empty names still take
    // up an index.
    WriteContent("ProjectSettings.json", R"({"layers": ["Default", "", "", "Touchable"]})");
    Engine::LayerMask::Reload();
    EXPECT_EQ(InspectorData::Layer::BitTouchable(), 8u);

    WriteContent("ProjectSettings.json", R"({"layers": ["Default"]})");
    Engine::LayerMask::Reload();
    // A missing layer gives 1 << 31 and not zero, so comparing a mask with 0 does not reveal it.
    EXPECT_EQ(InspectorData::Layer::BitTouchable(), 0x80000000u);
    EXPECT_EQ(InspectorData::Layer::GetBitLayer(static_cast<kLayer>(7)), 0x80000000u) << "no such member";
}
