<?php
/*
[Rapor]
Baslik=Aylık Puantaj Özeti
RaporTipi=2
DurumGoster=1
AlanDosya=RaporGenelBordro.dt
RaporNo=2
*/
// The calculated timesheet of the period per person: the required time and, for every payroll
// field chosen under "Bordro Alanları", its days, hours and amount, with totals. Reads the
// calculation's results (hesap_sonuclari); a person without results in the period is left out.
require __DIR__ . '/RaporOrtak.inc';

[$bas, $son, $db, $kosul, $degerler] = rv_donem_raporu('BordroHesap');

// "12;1;1;0 15;0;1;1": field id and whether to show its days, hours and amount.
$alanlar = [];
foreach (preg_split('/\s+/', trim(rv_degisken('bordro_alanlari')), -1, PREG_SPLIT_NO_EMPTY) as $parca) {
    $p = explode(';', $parca);
    if (count($p) === 4 && ctype_digit($p[0])) {
        $alanlar[(int)$p[0]] = ['gun' => $p[1] === '1', 'saat' => $p[2] === '1', 'ucret' => $p[3] === '1'];
    }
}
$secimYok = $alanlar === [];

$donemDegerleri = array_merge([$bas, $son], $degerler);

// One row per person and payroll field; days count only days the field has time or money.
$toplamlar = [];
$kullanilan = [];
foreach (rv_sorgu($db, "select r.personel_id, r.bordro_id, sum(r.dakika) dakika, round(sum(r.miktar), 2) tutar, "
    . "count(distinct case when r.dakika <> 0 or r.miktar <> 0 then r.tarih end) gun "
    . "from hesap_sonuclari r join personel p on p.ID = r.personel_id "
    . "where r.tarih between ? and ? and $kosul group by r.personel_id, r.bordro_id", $donemDegerleri) as $r) {
    $toplamlar[$r['personel_id']][(int)$r['bordro_id']] = $r;
    $kullanilan[(int)$r['bordro_id']] = true;
}
rv_ilerleme(50);

// Without a chosen field every field with results is shown with its hours and amount.
if ($secimYok) {
    foreach (array_keys($kullanilan) as $id) {
        if ($id !== 1001) {
            $alanlar[$id] = ['gun' => false, 'saat' => true, 'ucret' => true];
        }
    }
    ksort($alanlar);
}
$adlar = [];
foreach (rv_sorgu($db, 'select id, BordroAdi from bordroalanlari') as $b) {
    $adlar[(int)$b['id']] = (string)$b['BordroAdi'];
}
$kisiler = rv_sorgu($db, "select p.ID, p.KartNo, p.SicilNo, p.Adi, p.Soyadi from personel p where $kosul and p.ID in "
    . "(select distinct personel_id from hesap_sonuclari where tarih between ? and ?) order by " . rv_siralama(),
    array_merge($degerler, [$bas, $son]));
rv_ilerleme(60);

$sicil = rv_tamsayi('cpsicilno', 1) === 1;
rv_sayfa_basi($db, 'Aylık Puantaj Özeti', 'Dönem: ' . rv_tarih_tr($bas) . ' - ' . rv_tarih_tr($son));
if ($kisiler === []) {
    rv_bos_bitir('Seçilen dönem için hesaplanmış puantaj yok. Önce puantaj hesaplamasını yapın.');
}
if ($secimYok) {
    echo "<p class=\"bilgi\">Bordro alanı seçilmedi: sonucu olan bütün alanların saat ve tutarları gösteriliyor "
        . "(\"Bordro Alanları\" ile seçilebilir).</p>\n";
}

// Per person and field the days, minutes and kuruş; the totals of the fields and of everybody.
$satirlar = [];
$alanToplam = [];
$genel = ['gereken' => 0, 'kurus' => 0];
foreach ($kisiler as $k) {
    $t = $toplamlar[$k['ID']] ?? [];
    $satir = ['kisi' => $k, 'gereken' => (int)($t[1001]['dakika'] ?? 0), 'kurus' => 0, 'alanlar' => []];
    foreach ($alanlar as $id => $a) {
        $d = ['gun' => (int)($t[$id]['gun'] ?? 0), 'dakika' => (int)($t[$id]['dakika'] ?? 0),
              'kurus' => rv_kurus($t[$id]['tutar'] ?? null)];
        $satir['alanlar'][$id] = $d;
        if ($a['ucret']) {
            $satir['kurus'] += $d['kurus'];
        }
        foreach ($d as $ad => $v) {
            $alanToplam[$id][$ad] = ($alanToplam[$id][$ad] ?? 0) + $v;
        }
    }
    $genel['gereken'] += $satir['gereken'];
    $genel['kurus'] += $satir['kurus'];
    $satirlar[] = $satir;
}
rv_ilerleme(70);

// The fields go into as many tables side by side on paper as the page width needs: each table
// repeats the person columns and holds whole fields only.
$sigan = max(3, intdiv(max(400, min(2000, rv_tamsayi('sayfa_genislik', 700))) - 220, 52));
$parcalar = [[]];
$sutun = 0;
foreach ($alanlar as $id => $a) {
    $n = max(1, (int)$a['gun'] + (int)$a['saat'] + (int)$a['ucret']);
    if ($sutun > 0 && $sutun + $n > $sigan) {
        $parcalar[] = [];
        $sutun = 0;
    }
    $parcalar[count($parcalar) - 1][] = $id;
    $sutun += $n;
}

function hucreler(array $a, array $d): string
{
    return ($a['gun'] ? '<td class="sayi">' . $d['gun'] . '</td>' : '')
        . ($a['saat'] ? '<td class="sayi">' . rv_sure($d['dakika']) . '</td>' : '')
        . ($a['ucret'] ? '<td class="sayi">' . rv_para($d['kurus']) . '</td>' : '');
}

foreach ($parcalar as $p => $parca) {
    $ilk = $p === 0;
    $son = $p === count($parcalar) - 1;
    if (!$ilk) {
        echo '<p class="bilgi">Aylık Puantaj Özeti (devam, ', $p + 1, '/', count($parcalar), ")</p>\n";
    }
    // Two header rows: the field names over their own columns.
    echo rv_tablo_ac(), '<thead><tr><th rowspan="2">Kart No</th>', $sicil ? '<th rowspan="2">Sicil No</th>' : '',
        '<th rowspan="2">Adı Soyadı</th>', $ilk ? '<th rowspan="2" class="sayi">Gereken Süre</th>' : '';
    foreach ($parca as $id) {
        $n = (int)$alanlar[$id]['gun'] + (int)$alanlar[$id]['saat'] + (int)$alanlar[$id]['ucret'];
        if ($n > 0) {
            echo "<th colspan=\"$n\">", rv_e($adlar[$id] ?? "Alan $id"), '</th>';
        }
    }
    echo $son ? '<th rowspan="2" class="sayi">Toplam Tutar</th>' : '', '</tr><tr>';
    foreach ($parca as $id) {
        $a = $alanlar[$id];
        echo $a['gun'] ? '<th class="sayi">Gün</th>' : '', $a['saat'] ? '<th class="sayi">Saat</th>' : '',
            $a['ucret'] ? '<th class="sayi">Tutar</th>' : '';
    }
    echo "</tr></thead>\n<tbody>\n";
    foreach ($satirlar as $n => $s) {
        $k = $s['kisi'];
        echo '<tr><td class="ad">', rv_e($k['KartNo']), '</td>',
            $sicil ? '<td class="ad">' . rv_e($k['SicilNo']) . '</td>' : '',
            '<td class="ad">', rv_e(trim($k['Adi'] . ' ' . $k['Soyadi'])), '</td>',
            $ilk ? '<td class="sayi">' . rv_sure($s['gereken']) . '</td>' : '';
        foreach ($parca as $id) {
            echo hucreler($alanlar[$id], $s['alanlar'][$id]);
        }
        echo $son ? '<td class="sayi">' . rv_para($s['kurus']) . '</td>' : '', "</tr>\n";
        if ($n % 200 === 0) {
            rv_ilerleme(70 + intdiv(30 * ($p * count($satirlar) + $n), count($parcalar) * count($satirlar)));
        }
    }
    echo '<tr class="toplam"><td colspan="', $sicil ? 3 : 2, '">Toplam (', count($satirlar), ' kişi)</td>',
        $ilk ? '<td class="sayi">' . rv_sure($genel['gereken']) . '</td>' : '';
    foreach ($parca as $id) {
        echo hucreler($alanlar[$id], $alanToplam[$id] ?? ['gun' => 0, 'dakika' => 0, 'kurus' => 0]);
    }
    echo $son ? '<td class="sayi">' . rv_para($genel['kurus']) . '</td>' : '', "</tr>\n";
    rv_tablo_sonu();
}
rv_ilerleme(100);
rv_sayfa_sonu();
