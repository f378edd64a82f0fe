<?php
/*
[Rapor]
Baslik=Personel Listesi
TekTarih=1
DurumGoster=1
RaporSecimFormGenis=1
RaporNo=6

[Nesne1]
NesneAdi=DepartmanSecim
NesneTipi=CHECKCOMBOBOX
LabelText=Departman :
ItemSorgu=select id, Adi from departmanlar order by Adi
KodAlani=id
AciklamaAlani=Adi
NesneSonucAlani=departmanlar

[Nesne2]
NesneAdi=DurumSecim
NesneTipi=imagecombobox
LabelText=Durum :
Satirlar=Çalışanlar=1,İşten ayrılanlar=2,Tümü=0
NesneSonucAlani=durum

[Nesne3]
NesneAdi=TelefonGoster
NesneTipi=CHECKBOX
NesneBasligi=Telefonları göster
NesneSonucAlani=telefon
*/
// The personnel list of a day: the persons employed on it (or those who had left by then, or
// both), of the chosen departments, with their organisation codes and, if asked, phone numbers.
require __DIR__ . '/../RaporOrtak.inc';

$tarih = rv_tarih('baslangic');
$durum = trim(rv_degisken('durum')) === '' ? 1 : rv_tamsayi('durum', 1);
$telefon = rv_tamsayi('telefon') === 1;
$db = rv_baglan();
rv_ilerleme(10);

[$kosul, $degerler] = rv_personel_kosulu('PersonelGor');
$kosullar = [$kosul];
$ayrildi = "(p.CikisTarihi is not null and p.CikisTarihi >= '1900-01-02' and p.CikisTarihi < ?)";
if ($durum === 1) {
    $kosullar[] = "p.GirisTarihi <= ? and not $ayrildi";
    array_push($degerler, $tarih, $tarih);
} elseif ($durum === 2) {
    $kosullar[] = $ayrildi;
    $degerler[] = $tarih;
}
$departmanlar = trim(rv_degisken('departmanlar'));
if ($departmanlar !== '' && $departmanlar !== 'Tümü') {
    preg_match_all('/\d+/', $departmanlar, $m);
    $idler = array_map('intval', $m[0]);
    $kosullar[] = $idler === [] ? '1 = 0' : 'p.Departman in (' . implode(',', array_fill(0, count($idler), '?')) . ')';
    array_push($degerler, ...$idler);
}
$kisiler = rv_sorgu($db, 'select p.KartNo, p.SicilNo, p.Adi, p.Soyadi, p.Unvani, p.GirisTarihi, p.CikisTarihi, '
    . 'p.CepTelNo, p.TelefonNo, d.Adi Departman, b.Adi Bolum from personel p '
    . 'left join departmanlar d on d.id = p.Departman left join bolumler b on b.id = p.Bolum where '
    . implode(' and ', $kosullar) . ' order by ' . rv_siralama(), $degerler);
rv_ilerleme(60);

$basliklar = ['Kart No', 'Sicil No', 'Adı Soyadı', 'Departman', 'Bölüm', 'Ünvanı', 'İşe Giriş'];
if ($durum !== 1) {
    $basliklar[] = 'Ayrılış';
}
if ($telefon) {
    $basliklar[] = 'Telefon';
}
$durumAdi = [0 => 'tümü', 1 => 'çalışanlar', 2 => 'işten ayrılanlar'][$durum] ?? 'çalışanlar';
rv_sayfa_basi($db, 'Personel Listesi', 'Tarih: ' . rv_tarih_tr($tarih) . ' (' . $durumAdi . ')');
if ($kisiler === []) {
    rv_bos_bitir('Seçime uyan personel yok.');
}
rv_tablo_basi($basliklar);
foreach ($kisiler as $k) {
    $cikis = ($k['CikisTarihi'] && $k['CikisTarihi'] > '1900-01-01') ? rv_tarih_tr($k['CikisTarihi']) : '';
    echo '<tr><td class="kod">', rv_e($k['KartNo']), '</td><td class="kod">', rv_e($k['SicilNo']), '</td><td>',
        rv_e(trim($k['Adi'] . ' ' . $k['Soyadi'])), '</td><td>', rv_e($k['Departman']), '</td><td>',
        rv_e($k['Bolum']), '</td><td>', rv_e($k['Unvani']), '</td><td class="tarih">', rv_tarih_tr($k['GirisTarihi']), '</td>',
        $durum !== 1 ? '<td class="tarih">' . $cikis . '</td>' : '',
        $telefon ? '<td>' . rv_e($k['CepTelNo'] ?: $k['TelefonNo']) . '</td>' : '', "</tr>\n";
}
rv_tablo_sonu();
echo '<p>Toplam ', count($kisiler), " kişi.</p>\n";
rv_ilerleme(100);
rv_sayfa_sonu();
