// Resource paths of the music tracks and of the sounds and voice lines that screens play by
// name. Names are the callers' (misspellings included). Three sound paths carry no folder; the
// audio player adds "audio/sound/" to those.
#pragma once

namespace assets {

// Paths are plain C strings, so compare them by content: whether two equal literals share one
// address is not guaranteed.
struct MusicConst {
    // This and the next two names hold the same path, so code that receives the path cannot tell
    // which of them was meant. To give one occasion its own track, change that constant alone; the
    // others keep the shared one.
    static constexpr const char* STORY_COMIC_MUSIC = "audio/music/battle";
    static constexpr const char* FIRST_BATTLE_MUSIC = "audio/music/battle";
    static constexpr const char* BATTLE_MUSIC = "audio/music/battle";
    static constexpr const char* MAIN_UI_MUSIC = "audio/music/ui";
    static constexpr const char* LOGIN_UI_MUSIC = "audio/music/login";
    static constexpr const char* HAREM_MUSIC = "audio/music/hougong";
    static constexpr const char* GATE_MUSIC = "audio/music/gate";
    static constexpr const char* PVP_MUSIC = "audio/music/arena";
    static constexpr const char* SHOP_MUSIC = "audio/music/shop";
};

// Except for the three bare names near the end, each value is a complete path that already starts
// with "audio/sound/", so it must not be given that folder a second time. Several names share one
// clip; look for the same path under other names before replacing a clip, since the change is
// heard wherever any of them is played.
struct SoundConst {
    static constexpr const char* OPEN_MARTET = "audio/sound/dk_jishi";
    // The number in the file name does not follow the number in the constant. `NORMAL_CHOUKA_BOX`
    // is clip 1, `NORMAL_CHOUKA_ITEM1` clip 2, `NORMAL_CHOUKA_ITEM10_1` clip 3 and
    // `NORMAL_CHOUKA_HERO` clip 4, while `NORMAL_CHOUKA_ITEM10_2` to `NORMAL_CHOUKA_ITEM10_5` are
    // clips 5 to 8. A path built from the constant's number would therefore pick the wrong clip.
    static constexpr const char* NORMAL_CHOUKA_ITEM10_5 = "audio/sound/ck_putong8";
    static constexpr const char* COLLECT_GOLD_COIN = "audio/sound/dl_tongqian";
    static constexpr const char* NORMAL_CHOUKA_HERO = "audio/sound/ck_putong4";
    static constexpr const char* EQUIP_FORGE = "audio/sound/zb_dazao";
    static constexpr const char* DIAMOND_FLY_SOUND = "audio/sound/ck_zuanshi10_fly";
    static constexpr const char* EQUIP_STRENGTHEN = "audio/sound/zb_qianghua";
    static constexpr const char* DIAMOND_HIT_SOUND = "audio/sound/ck_zuanshi10_hit";
    static constexpr const char* EQUIP_ADVANCED = "audio/sound/zb_jinjie";
    static constexpr const char* DIAMOND_CHOUKA = "audio/sound/ck_zuanshi1";
    static constexpr const char* GET_WEALTH_TEN_TIMES = "audio/sound/zc_shici";
    // Takes the first of the numbered "dj_" clips although its name belongs with the equipment
    // sounds; the button constants below use 02, 03, 04, 06 and 07.
    static constexpr const char* EQUIP_DRESS_PRESS = "audio/sound/dj_01";
    static constexpr const char* EQUIP_SMELT = "audio/sound/wp_ronglian";
    static constexpr const char* EQUIP_DRESS = "audio/sound/zb_chuandai";
    static constexpr const char* MONARCH_UPGRADE = "audio/sound/jz_shengji";
    static constexpr const char* CARD_RELIFE = "audio/sound/kp_fuhuo";
    static constexpr const char* CARD_ADVANCED = "audio/sound/kp_jinjie";
    static constexpr const char* MEET_ENEMY = "audio/sound/yuguai_01";
    static constexpr const char* CARD_DOWN = "audio/sound/kp_luoxia";
    // Same clip as `CARD_DOWN`.
    static constexpr const char* CARD_SLUMP = "audio/sound/kp_luoxia";
    // The four `EXPLORE_GO` sounds come from two pairs of clips, and the numbering restarts with
    // the second: `EXPLORE_GO3` is "ts_caodi01", not a clip numbered 03.
    static constexpr const char* EXPLORE_GO1 = "audio/sound/ts_chengzhen01";
    static constexpr const char* ENEMY_DROP = "audio/sound/dg_jiangli";
    static constexpr const char* EXPLORE_GO2 = "audio/sound/ts_chengzhen02";
    // For `CARD_DEATH1` to `CARD_DEATH4` the constant's number matches the clip's, 01 to 04. The
    // two `CARD_DEATH_TALK` lines use a separate series, and `CARD_DEATH_WAILING` has a suffix in
    // place of a number.
    static constexpr const char* CARD_DEATH1 = "audio/sound/kp_xiaoshi_01";
    static constexpr const char* EXPLORE_GO3 = "audio/sound/ts_caodi01";
    static constexpr const char* CARD_DEATH2 = "audio/sound/kp_xiaoshi_02";
    static constexpr const char* EXPLORE_GO4 = "audio/sound/ts_caodi02";
    static constexpr const char* CARD_DEATH3 = "audio/sound/kp_xiaoshi_03";
    static constexpr const char* BATTLE_WIN = "audio/sound/zd_shengli";
    static constexpr const char* CARD_DEATH4 = "audio/sound/kp_xiaoshi_04";
    static constexpr const char* BATTLE_LOSE = "audio/sound/zd_lose";
    static constexpr const char* CARD_DEATH_TALK1 = "audio/sound/wj_hh_01";
    static constexpr const char* CARD_XULI = "audio/sound/kp_xuli";
    static constexpr const char* CARD_DEATH_TALK2 = "audio/sound/wj_hh_02";
    // `HOUGONG_CLICKFANPAI` plays this clip too.
    static constexpr const char* BUTTON_SOUND = "audio/sound/dj_anniu";
    static constexpr const char* CARD_DEATH_WAILING = "audio/sound/kp_xiaoshi_rs";
    static constexpr const char* BUTTON_BACK_SOUND = "audio/sound/dj_02";
    static constexpr const char* GLYPH_COMPOSE = "audio/sound/db_hecheng";
    static constexpr const char* BUTTON_ARROW_ICON = "audio/sound/dj_03";
    // Shares its clip with `LUCK_CAT_ANIM10`, so the two cannot be told apart by path.
    static constexpr const char* LUCK_CAT_ANIM1 = "audio/sound/zc_mao";
    static constexpr const char* BUTTON_ENTER_BATTLE = "audio/sound/dj_04";
    static constexpr const char* LUCK_CAT_ANIM10 = "audio/sound/zc_mao";
    static constexpr const char* BUTTON_FB_OPENCLOSE = "audio/sound/dj_06";
    static constexpr const char* HOUGONG_WALK = "audio/sound/walk_01";
    static constexpr const char* BUTTON_HEROCARD = "audio/sound/dj_07";
    static constexpr const char* HOUGONG_AWARD = "audio/sound/hg_jiangli";
    // `GAIN_PROP_SOUND` is a second spelling with the same path; keep the two equal, or the sound
    // will depend on which spelling a caller chose.
    static constexpr const char* GAINPROP_SOUND = "audio/sound/u_get";
    static constexpr const char* HOUGONG_LEIGAME_RESULT = "audio/sound/hg_shengfu";
    static constexpr const char* GAIN_PROP_SOUND = "audio/sound/u_get";
    static constexpr const char* HOUGONG_LEIGAME_CAIQUAN = "audio/sound/hg_cq";
    static constexpr const char* BUTTON_AWARD = "audio/sound/dj_jiangli";
    static constexpr const char* HOUGONG_LEIGAME_SHAIZHI = "audio/sound/hg_ysz";
    static constexpr const char* BUTTON_CHANGE_FB = "audio/sound/fb_qiehuan";
    static constexpr const char* HOUGONG_LEIGAME_BSWIN = "audio/sound/hg_sl";
    static constexpr const char* BUTTON_CHANGE_ARM = "audio/sound/rw_genghuan";
    static constexpr const char* HOUGONG_LEIGAME_BSFAILD = "audio/sound/hg_sb";
    static constexpr const char* BUTTON_QINGAN = "audio/sound/qa_01";
    static constexpr const char* HOUGONG_LEIGAME_MEILI = "audio/sound/hg_ml";
    static constexpr const char* BATTLE_WIN_STAR = "audio/sound/zd_pingjia";
    static constexpr const char* HOUGONG_LEIGAME_QINGAN = "audio/sound/hg_qa";
    static constexpr const char* BOX_DROP = "audio/sound/dk_baoxiang";
    static constexpr const char* HOUGONG_CLICKFANPAI = "audio/sound/dj_anniu";
    static constexpr const char* LANTERN_ROTATE = "audio/sound/h_denglong";
    static constexpr const char* HOUGONG_CLICKSONGHUA = "audio/sound/hg_sh";
    static constexpr const char* NORMAL_CHOUKA_BOX = "audio/sound/ck_putong1";
    static constexpr const char* HOUGONG_CLICKZUZOU = "audio/sound/hg_zz";
    static constexpr const char* NORMAL_CHOUKA_ITEM1 = "audio/sound/ck_putong2";
    static constexpr const char* POWER_UP = "audio/sound/power_up";
    static constexpr const char* NORMAL_CHOUKA_ITEM10_1 = "audio/sound/ck_putong3";
    // A bare clip name, like `WHEREGO_FIND` and `PLUNDER_TURNCARD`: with the folder added it
    // becomes "audio/sound/hd_pvp". Code that uses these three without going through the audio
    // player has to add the folder itself.
    static constexpr const char* RANK_LIST = "hd_pvp";
    static constexpr const char* NORMAL_CHOUKA_ITEM10_2 = "audio/sound/ck_putong5";
    static constexpr const char* WHEREGO_FIND = "dj_qunaer";
    static constexpr const char* NORMAL_CHOUKA_ITEM10_3 = "audio/sound/ck_putong6";
    static constexpr const char* PLUNDER_TURNCARD = "db_fan";
    static constexpr const char* NORMAL_CHOUKA_ITEM10_4 = "audio/sound/ck_putong7";
};

}  // namespace assets
