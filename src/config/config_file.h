// The table numbers of the configuration index and, for every table that has a record type,
// the type, the fields that form its index key and whether loaders read it whole.
#pragma once

#include <google/protobuf/descriptor.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace config {

// The tables of the configuration index. The index may name numbers that are no member; such a
// table is kept under its number like any other.
enum class ConfigFile : int32_t {
    None = 0,
    action_config = 1,
    active_battle_config = 2,
    active_code_error_config = 3,
    attack_config = 7,
    award_config = 8,
    battle_info_config = 10,
    battle_scene_config = 11,
    broadcast_config = 12,
    buff_config = 13,
    chat_face_config = 14,
    collect_config = 15,
    collect_task_config = 16,
    colourful_egg_config = 17,
    concubine_config = 18,
    concubine_event_config = 19,
    effect_config = 21,
    error_config = 22,
    exp_item_config = 23,
    fair_award_config = 24,
    fragment_config = 26,
    game_config = 27,
    government_class_config = 28,
    guide_action_config = 29,
    guide_config = 30,
    guide_talk_node_config = 31,
    guild_config = 32,
    guild_log_config = 33,
    hero_config = 34,
    hero_exp_config = 35,
    hero_join_config = 36,
    hero_join_series_config = 37,
    hero_orientation_config = 38,
    hero_res_config = 39,
    hero_series_config = 40,
    item_config = 42,
    lianliankan_item_config = 43,
    loadingtips_config = 44,
    material_config = 45,
    npc_config = 46,
    npc_hero_config = 47,
    opera_config = 48,
    other_config = 49,
    properity_config = 51,
    qingan_gift_config = 52,
    qingan_special_config = 53,
    sgly_event_config = 54,
    sgly_point_config = 55,
    sgly_talk_config = 56,
    shop_sort_config = 57,
    skill_config = 58,
    skill_desc_config = 59,
    soul_config = 60,
    stage_info_config = 61,
    talent_config = 62,
    talk_config = 63,
    talk_node_config = 64,
    task_config = 65,
    vip_config = 66,
    equip_config = 67,
    equip_evo_config = 68,
    equip_grow_config = 69,
    equip_join_config = 70,
    equip_upgrade_cost = 71,
    background_tex_config = 75,
    npc_hero_desc_config = 76,
    battle_bezier_config = 77,
    equip_resonate_config = 78,
    token_config = 79,
    xinji_skill_config = 80,
    xinji_unlock_config = 81,
    xinji_level_config = 82,
    stage_box_config = 83,
    gem_config = 84,
    active_battle_list_config = 85,
    palace_config = 86,
    module_unlock_config = 87,
    item_drop_config = 88,
    drop_infos_config = 89,
    guide_link_panel_config = 91,
    levelup_module_unlock_config = 92,
    pvp_config = 93,
    goods_config = 94,
    token_define_config = 95,
    pack_tab_config = 96,
    ui_effect_config = 97,
    comic_trigger = 100,
    comic_TPL = 101,
    comic_cell = 102,
    comic_node = 103,
    icon_preload_config = 105,
    jewel_transform_config = 106,
    jewel_resonate_config = 107,
    task_day_config = 111,
    qinqu_config = 115,
    qinqu_node_config = 116,
    qinqu_poem_config = 117,
    hyperlink_config = 118,
    qlt_award_description_config = 120,
    active_coolpltaform_battle_config = 121,
    active_challenge_award_description_config = 122,
    pet_config = 125,
    pet_exp_config = 126,
    hero_res_config_special = 130,
    vip_buy_config = 140,
    vip_privilege_config = 141,
    fight_skip_config = 150,
    fight_audio_config = 151,
    effect_fix_config = 152,
    charge_logo_config = 160,
    audio_config = 170,
    kitchen_notification_config = 180,
    palace_gold_storage_config = 186,
    naughty_config = 190,
    award_consume_active_config = 200,
    share_config = 210,
    story_review_config = 230,
    story_review_item_config = 231,
    hero_face_config = 235,
    guild_boss_config = 237,
    guild_boss_award_config = 238,
    title_config = 239,
    title_tab_config = 240,
    active_where_go_config = 241,
    active_display_config = 242,
    dub_config = 250,
    hero_awake_config = 251,
    awake_recipe_config = 252,
    awake_propetydes_config = 253,
    world_boss_battle_config = 260,
    friend_invite_config = 290,
    tower_chapter_config = 310,
    tower_stage_config = 311,
    fashion_config = 320,
    fashion_suit_config = 321,
    token_refine_config = 330,
    define_join_consume = 335,
    law_state_config = 336,
    equip_compose_config = 337,
    xilian_prefix_config = 340,
};

constexpr int32_t toInt(ConfigFile table) {
    return static_cast<int32_t>(table);
}

// The member name of a table ("hero_config"), or the number in decimal when it is no member.
std::string tableName(ConfigFile table);
// The member of that name; none for an unknown name.
std::optional<ConfigFile> tableByName(std::string_view name);
// Every member in ascending order of number, None included.
std::span<const ConfigFile> allConfigFiles();

// What the record type of a table is and how its index lines are keyed.
struct TableInfo {
    ConfigFile table;
    // The record type's name inside the db_configs package ("hero_config", "DBGemItem").
    std::string_view recordType;
    const google::protobuf::Descriptor* (*descriptor)();
    // The fields whose values, joined by ",", form the key text. None for tables that are only
    // read whole: their lines are keyed by the record's position in the table, from 1.
    std::array<std::string_view, 3> keyFields;
    int keyFieldCount;
    // A loader reads the table whole (possibly besides reading it by key).
    bool readWhole;
};

// The table's record description; none for tables without a record type (None and the tables
// no code reads).
const TableInfo* tableInfo(ConfigFile table);
std::span<const TableInfo> allTableInfos();

}  // namespace config
